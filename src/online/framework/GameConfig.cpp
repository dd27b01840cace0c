/*
 * Converts the settings record between JSON and its fields, and loads it as a resource. FromJson
 * and ToJson both walk VisitFields, one with a reader and the other with a writer, so a field
 * added there is covered in both directions. Reading is lenient: what is absent or unusable leaves
 * the default in place.
 */
#include "online/framework/GameConfig.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace {

// The overloads are chosen by the field's type, so the field decides which JSON kind is accepted.
// A JSON null is not a string and leaves the field alone.
void Read(const nlohmann::json& json, const char* key, std::string& field) {
    auto it = json.find(key);
    if (it != json.end() && it->is_string()) field = it->get<std::string>();
}

void Read(const nlohmann::json& json, const char* key, bool& field) {
    auto it = json.find(key);
    if (it != json.end() && it->is_boolean()) field = it->get<bool>();
}

// A whole number beyond 32 bits would wrap; like a member of the wrong kind it keeps the construction value.
void Read(const nlohmann::json& json, const char* key, int32_t& field) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer()) return;
    // The library keeps unsigned and signed integers apart, and an unsigned one is compared as
    // such because a huge value read as int64_t could turn negative. 2147483647 fits, 2147483648
    // does not, and 1.0 was already turned away as a float.
    const bool fits = it->is_number_unsigned()
                          ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                          : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                it->get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (fits) field = it->get<int32_t>();
}

// One list of the fields and their keys serves both directions, so the two can never disagree.
template <typename Config, typename Visit>
void VisitFields(Config& c, Visit&& visit) {
    // The order of these calls is the member order of the JSON that ToJson writes. Config is a
    // template parameter so that the same list takes a const record for writing and a mutable one
    // for reading.
    visit("qgi", c.qgi);
    visit("pid", c.pid);
    visit("client_id", c.client_id);
    visit("autoDatacenterSelect", c.autoDatacenterSelect);
    visit("version", c.version);
    visit("igp_code", c.igp_code);
    visit("game_operator", c.game_operator);
    visit("adsPravoAppId", c.adsPravoAppId);
    visit("adsVungleAppId", c.adsVungleAppId);
    visit("adsAdMobAppId", c.adsAdMobAppId);
    visit("adsIronSourceAppId", c.adsIronSourceAppId);
    visit("crmRefreshPeriod", c.crmRefreshPeriod);
    visit("linkCredentialFlow", c.linkCredentialFlow);
    visit("shareLink", c.shareLink);
    visit("facebookPageLink", c.facebookPageLink);
    visit("rateGameLink", c.rateGameLink);
    visit("useShortLinkForRateGame", c.useShortLinkForRateGame);
    visit("updateGameLink", c.updateGameLink);
    visit("useShortLinkForUpdateGame", c.useShortLinkForUpdateGame);
    visit("enableLocalPN", c.enableLocalPN);
    visit("enableOnlinePN", c.enableOnlinePN);
}

}  // namespace

GameConfig GameConfig::FromJson(const nlohmann::json& json) {
    GameConfig config;
    if (!json.is_object()) return config;
    VisitFields(config, [&](const char* key, auto& field) { Read(json, key, field); });
    return config;
}

std::string GameConfig::ToJson() const {
    // The ordered form keeps members as inserted; the plain json type would sort them by key.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    VisitFields(*this, [&](const char* key, const auto& field) { json[key] = field; });
    // Text that is not UTF-8 is replaced rather than thrown on: the library must start whatever a record holds.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

GameConfig GameConfig::Load(std::string_view path) {
    // The result is a copy, so a caller may change it, as ContentDescriptor::Apply does to a
    // record, without touching the loaded one.
    if (std::shared_ptr<GameConfig> config = engine::Resources::Load<GameConfig>(path)) return *config;
    engine::Log::Error("[GameConfig] Missing settings record " + std::string(path));
    return GameConfig{};
}
