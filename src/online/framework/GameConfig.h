#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The online settings record: the game's identifiers with the publisher's services, its ad network ids, its links
// and its notification switches. One record per platform lives in data/ ("SkerraFramework/AndroidConfig" ...);
// the record in force, as JSON, is the creation settings the native library starts with.
class GameConfig {
public:
    static constexpr std::string_view TYPE_NAME = "GameConfig";

    // Fields in the order of the JSON form.
    std::string qgi;
    std::string pid;
    std::string client_id;
    bool autoDatacenterSelect = true;
    std::string version;
    std::string igp_code;
    std::string game_operator;
    std::string adsPravoAppId;
    std::string adsVungleAppId;
    std::string adsAdMobAppId;
    std::string adsIronSourceAppId;
    int32_t crmRefreshPeriod = 0;
    int32_t linkCredentialFlow = 0;
    std::string shareLink;
    std::string facebookPageLink;
    std::string rateGameLink;
    bool useShortLinkForRateGame = false;
    std::string updateGameLink;
    bool useShortLinkForUpdateGame = false;
    bool enableLocalPN = false;
    bool enableOnlinePN = false;

    // A member that is missing, or of the wrong kind, keeps its construction value.
    static GameConfig FromJson(const nlohmann::json& json);

    // The creation settings: one compact JSON object, one member per field in field order.
    std::string ToJson() const;

    // The record at a resource path; its construction values (with an error in the log) when the asset is missing.
    static GameConfig Load(std::string_view path);

    bool operator==(const GameConfig&) const = default;
};
