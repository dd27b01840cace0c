// The online settings records in data/ and their JSON form, the library's creation settings.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "online/framework/GameConfig.h"

namespace {

// Listed in the order the JSON form must have, since the field-order test compares it element by
// element. A new field belongs here at its own place.
const std::vector<std::string> MEMBERS = {
    "qgi", "pid", "client_id", "autoDatacenterSelect", "version", "igp_code", "game_operator",
    "adsPravoAppId", "adsVungleAppId", "adsAdMobAppId", "adsIronSourceAppId", "crmRefreshPeriod",
    "linkCredentialFlow", "shareLink", "facebookPageLink", "rateGameLink", "useShortLinkForRateGame",
    "updateGameLink", "useShortLinkForUpdateGame", "enableLocalPN", "enableOnlinePN"};

// ordered_json keeps the keys as written; plain nlohmann::json would sort them and hide a wrong
// order.
std::vector<std::string> Keys(const std::string& json) {
    std::vector<std::string> keys;
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(json);
    for (const auto& item : parsed.items()) keys.push_back(item.key());
    return keys;
}

class GameConfigTest : public ::testing::Test {
protected:
    // Resources is static and shared between tests, so it is reset before and after each. If the
    // data root is refused, the fatal check here keeps the test body from running.
    void SetUp() override {
        engine::Resources::ResetForTests();
        ASSERT_TRUE(engine::Resources::SetDataRoot(GROMBLE_DATA_DIR));
    }
    void TearDown() override { engine::Resources::ResetForTests(); }
};

}  // namespace

TEST_F(GameConfigTest, EveryPlatformRecordLoadsFromData) {
    for (const char* path : {"SkerraFramework/AndroidConfig", "SkerraFramework/iPhoneConfig",
                             "SkerraFramework/iPadConfig", "SkerraFramework/Win32Config"}) {
        SCOPED_TRACE(path);
        const auto config = engine::Resources::Load<GameConfig>(path);
        // Must stop the test, as the lines below dereference the pointer.
        ASSERT_NE(config, nullptr);
        EXPECT_FALSE(config->qgi.empty());
        EXPECT_FALSE(config->pid.empty());
        EXPECT_FALSE(config->client_id.empty());
        EXPECT_FALSE(config->version.empty());
        // Test builds must never reach a real service.
        for (const std::string* link : {&config->shareLink, &config->facebookPageLink, &config->rateGameLink,
                                        &config->updateGameLink})
            EXPECT_EQ(link->rfind("http://127.0.0.1", 0), 0u) << *link;
    }
    // GameConfig::Load returns a record by value and the resource loader a pointer; both ways must
    // give equal contents.
    EXPECT_EQ(GameConfig::Load("SkerraFramework/AndroidConfig"),
              *engine::Resources::Load<GameConfig>("SkerraFramework/AndroidConfig"));
}

TEST_F(GameConfigTest, JsonFormHasEveryMemberInFieldOrder) {
    const GameConfig config = GameConfig::Load("SkerraFramework/AndroidConfig");
    const std::string json = config.ToJson();
    EXPECT_EQ(Keys(json), MEMBERS);
    // This searches the values too, so the texts in the Android record must not contain a space.
    EXPECT_EQ(json.find_first_of("\n "), std::string::npos) << "the creation settings are compact";
    EXPECT_EQ(GameConfig::FromJson(nlohmann::json::parse(json)), config);
}

TEST_F(GameConfigTest, AnEmptyRecordGivesTheConstructionValues) {
    const GameConfig config = GameConfig::FromJson(nlohmann::json::parse(R"({"$type": "GameConfig"})"));
    // Of the construction values, autoDatacenterSelect is the one that is not empty, 0 or false.
    EXPECT_EQ(config.ToJson(),
              R"({"qgi":"","pid":"","client_id":"","autoDatacenterSelect":true,"version":"","igp_code":"",)"
              R"("game_operator":"","adsPravoAppId":"","adsVungleAppId":"","adsAdMobAppId":"",)"
              R"("adsIronSourceAppId":"","crmRefreshPeriod":0,"linkCredentialFlow":0,"shareLink":"",)"
              R"("facebookPageLink":"","rateGameLink":"","useShortLinkForRateGame":false,"updateGameLink":"",)"
              R"("useShortLinkForUpdateGame":false,"enableLocalPN":false,"enableOnlinePN":false})");
}

TEST_F(GameConfigTest, AMemberOfTheWrongKindKeepsItsConstructionValue) {
    const GameConfig config = GameConfig::FromJson(
        nlohmann::json::parse(R"({"pid": 12, "autoDatacenterSelect": "no", "crmRefreshPeriod": 60, "qgi": "q",)"
                              R"("linkCredentialFlow": 4294967297})"));
    EXPECT_EQ(config.pid, "");
    EXPECT_TRUE(config.autoDatacenterSelect);
    // A member of the wrong kind does not spoil the rest: this one and qgi are still read from the
    // same record.
    EXPECT_EQ(config.crmRefreshPeriod, 60);
    EXPECT_EQ(config.qgi, "q");
    // 4294967297 is 2^32 + 1, so cutting it to 32 bits would give 1; the 0 shows that the value
    // was refused.
    EXPECT_EQ(config.linkCredentialFlow, 0) << "a number beyond 32 bits must not wrap";
}

// Whatever text a record ends up holding, its JSON form is written, never thrown on.
TEST_F(GameConfigTest, TextThatIsNotUtf8StillMakesCreationSettings) {
    GameConfig config;
    // The byte FF never occurs in UTF-8, and C3 opens a two-byte sequence that the end of the text
    // cuts short. Each is replaced by its own U+FFFD, and the letters before them are kept.
    config.game_operator = "FV\xFF\xC3";
    config.pid = "7777";
    const nlohmann::json parsed = nlohmann::json::parse(config.ToJson());
    EXPECT_EQ(parsed["pid"], "7777");
    EXPECT_EQ(parsed["game_operator"], "FV\uFFFD\uFFFD");
}

TEST_F(GameConfigTest, AMissingRecordGivesTheConstructionValues) {
    // Loading a missing record still returns a usable value, equal to a default record, so the
    // result alone does not tell a caller that the record was absent.
    EXPECT_EQ(GameConfig::Load("SkerraFramework/NoSuchConfig"), GameConfig{});
}
