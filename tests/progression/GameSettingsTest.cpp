// Prices from the settings table and the store catalogue, and the campaign settings as the account service
// delivers them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "OnlineProgressionFixture.h"

namespace gromble::test {
namespace {

// The settings are a singleton, so a test works on whatever was loaded or delivered last.
// SettingsTable swaps the instance for one read from a new table; a campaign delivery changes the
// present one in place. Tests that compare store and table call Online first and SettingsTable
// after it.
class GameSettingsTest : public OnlineProgressionTest {
protected:
    // Replaces the settings table and reads it again, as the design-table start-up does.
    void SettingsTable(const std::vector<std::pair<std::string, std::string>>& rows) {
        // Declared as an array so that no rows give an empty list and not null. The values go in
        // as JSON strings, which lets a test hand over text such as "12.5" or " 250 " that the
        // settings have to parse themselves.
        nlohmann::json values = nlohmann::json::array();
        for (const auto& [id, value] : rows) values.push_back({{"ID", id}, {"Value", value}});
        // A failed assertion leaves only this helper; the calling test goes on with the settings
        // it had.
        ASSERT_TRUE(store->Put("Database/GameSetting.json", nlohmann::json{{"values", values}}.dump()));
        // Both singletons go before the load, so that nothing of the previous table carries over.
        // The "no key" case runs right after one that set 900 for a revive and must see the
        // default of 1000.
        GameSettingMgr::Destroy();
        GrombleDatabase::ResetForTests();
        GameSettingMgr::Instance().Load();
    }

    static GameSettingMgr& Settings() { return GameSettingMgr::Instance(); }

    // Video revives a run allows before the revive menu stops offering the video (the count starts again).
    static int VideoRevivesAllowed() {
        // Starts from zero, since revives counted earlier would shorten the result. With
        // ads_per_run at 2 the loop passes at counts 0 and 1 and stops at 2, so it returns 2.
        Settings().ResetReviveCount();
        int allowed = 0;
        // The bound of 10 ends the loop when no campaign sets a limit, because the switch then
        // stays off however often the count grows.
        while (!Settings().IsDisabledAdOnReviveRun() && allowed < 10) {
            Settings().IncreaseAdsPerRevive();
            ++allowed;
        }
        Settings().ResetReviveCount();
        return allowed;
    }
};

TEST_F(GameSettingsTest, TableValuesFallBackToTheirDefaultsAndStorePricesAboveZeroWin) {
    // The store prices the first revive and the rocket above 0, the second revive and the dash limit at 0, the
    // third revive below 0, and neither the fourth revive nor the double-medal booster.
    Online(Script(Catalogue({Item("REVIVE_MEDAL_COST_1", 500), Item("REVIVE_MEDAL_COST_2", 0),
                             Item("REVIVE_MEDAL_COST_3", -4), Item("ROCKET_BOOSTER_COST", 150),
                             Item("MAX_DASH_VALUE", 0)}),
                  nullptr));
    // There is no expected rocket price here: the store's 150 beats the table in each case, even
    // where the table says 80.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> rows;
        int initial, revive, doubleMedal, dash;
    };
    // Expected numbers run initial medals, revive, double-medal booster, dash. Without a readable
    // value they are 0, 1000, 100 and 100. A number must read as a whole: "12.5" does not become
    // 12, nor "1e3" 1 or 1000, while surrounding blanks and a leading plus are accepted.
    const Case cases[] = {
        {"every key",
         {{"INITIAL_MEDAL", "300"},
          {"REVIVE_MEDAL_COST", "900"},
          {"ROCKET_BOOSTER_COST", "80"},
          {"DOUBLE_MEDAL_BOOSTER_COST", "60"},
          {"MAX_DASH_VALUE", "120"}},
         300, 900, 60, 120},
        {"no key", {}, 0, 1000, 100, 100},
        {"values that are no whole numbers",
         {{"INITIAL_MEDAL", "abc"},
          {"REVIVE_MEDAL_COST", "12.5"},
          {"ROCKET_BOOSTER_COST", ""},
          {"DOUBLE_MEDAL_BOOSTER_COST", "1e3"},
          {"MAX_DASH_VALUE", "abc"}},
         0, 1000, 100, 100},
        {"blanks and a plus sign", {{"INITIAL_MEDAL", " 250 "}, {"REVIVE_MEDAL_COST", "+750"}}, 250, 750, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the table is read anew; the catalogue from Online stays in force across the cases.
        SettingsTable(c.rows);
        EXPECT_EQ(Settings().GetInitialMedal(), c.initial);
        EXPECT_EQ(Settings().GetReviveCost(0), 500) << "the first revive of a run reads REVIVE_MEDAL_COST_1";
        EXPECT_EQ(Settings().GetReviveCost(1), c.revive) << "a store price of 0";
        EXPECT_EQ(Settings().GetReviveCost(2), c.revive) << "a store price below 0";
        EXPECT_EQ(Settings().GetReviveCost(3), c.revive) << "no store price";
        EXPECT_EQ(Settings().GetRocketBoosterCost(), 150);
        EXPECT_EQ(Settings().GetDoubleBoosterCost(), c.doubleMedal);
        EXPECT_EQ(Settings().MaxDashValue(), c.dash);
    }
}

TEST_F(GameSettingsTest, WithoutAStoreCatalogueEveryPriceIsTheTables) {
    // The first argument is the catalogue and the second the campaign; both are absent here.
    Online(Script(nullptr, nullptr));
    SettingsTable({{"REVIVE_MEDAL_COST", "900"}, {"ROCKET_BOOSTER_COST", "80"}, {"MAX_DASH_VALUE", "120"}});
    EXPECT_EQ(Settings().GetReviveCost(0), 900);
    EXPECT_EQ(Settings().GetReviveCost(1), 900);
    EXPECT_EQ(Settings().GetRocketBoosterCost(), 80);
    // The table has no row for this booster, so the price is the built-in 100.
    EXPECT_EQ(Settings().GetDoubleBoosterCost(), 100);
    EXPECT_EQ(Settings().MaxDashValue(), 120);
}

TEST_F(GameSettingsTest, ParsedValuesFallBackToTheDefaultWhenAbsentOrUnreadable) {
    // The parse helpers are static and take the map as an argument, so this test needs neither a
    // table nor Online. The int default of 7 differs from 2, so cutting "2.5" down to 2 would show
    // up.
    const std::map<std::string, std::string> settings{{"whole", " 42 "}, {"fraction", "2.5"}, {"word", "abc"}};
    EXPECT_EQ(GameSettingMgr::GetParseIntValue(settings, "whole", 7), 42);
    EXPECT_EQ(GameSettingMgr::GetParseIntValue(settings, "fraction", 7), 7);
    EXPECT_EQ(GameSettingMgr::GetParseIntValue(settings, "missing", 7), 7);
    EXPECT_FLOAT_EQ(GameSettingMgr::GetParseFloatValue(settings, "fraction", 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(GameSettingMgr::GetParseFloatValue(settings, "word", 1.0f), 1.0f);
    EXPECT_EQ(GameSettingMgr::GetParseStringValue(settings, "word", "x"), "abc");
    EXPECT_EQ(GameSettingMgr::GetParseStringValue(settings, "missing", "x"), "x");
}

TEST_F(GameSettingsTest, BeforeAnyCampaignEverySwitchIsOffAndThePacksAreAbsent) {
    Online(Script(nullptr, nullptr));
    Launch();
    EXPECT_FALSE(Settings().GetGameCampaignSetting());
    EXPECT_FALSE(Settings().IsDisabledAds());
    EXPECT_FALSE(Settings().IsDisabledRateGame());
    EXPECT_FALSE(Settings().IsEnableIGP());
    // The share is a factor: 1.0 means the full amount, and a campaign's 25 becomes 0.25.
    EXPECT_FLOAT_EQ(Settings().GetEnergyPercentage(), 1.0f);
    EXPECT_EQ(Settings().GetEnergyPack(), nullptr);
    EXPECT_EQ(Settings().GetBoosterPack(), nullptr);
    EXPECT_EQ(Settings().GetFreeRewardTimer(), nullptr);
    // One revive would already use up the limit of 1 that a delivered campaign without ads_per_run
    // sets. Before any campaign it must change nothing.
    Settings().IncreaseAdsPerRevive();
    EXPECT_FALSE(Settings().IsDisabledAdOnReviveRun()) << "no campaign, no limit";
    EXPECT_FALSE(FreeRewardMgr::Instance().IsPacksReady());
}

TEST_F(GameSettingsTest, CampaignDeliveriesReplaceTheSettingsOnlyWhenTheyRead) {
    nlohmann::json daily = nlohmann::json::array();
    for (int day = 0; day < 10; ++day) daily.push_back({{"type", "Medal"}, {"additionalInfo", ""}, {"amount", 11 + day}});
    // nlohmann turns a braced list of string-led pairs into an object and other lists into arrays.
    // The extra braces round the booster entry therefore make an array holding one object.
    const nlohmann::json first = {
        {"DailyReward", daily},
        {"FreeRewards",
         {{"EnergyPacks", {40, 60}},
          {"BoosterPacks", {{{"name", "ROCKET_BOOSTER"}, {"amount", 2}}}},
          {"Timers", {60, 120, 240}},
          {"EnergyPercentage", 25}}},
        {"disable_ads", true},
        {"disable_rate_game", true},
        {"ads_per_run", 2},
        {"enable_IGP", true}};
    Online(Script(nullptr, first));
    // Delivered before the managers started: the settings take it as they register.
    Launch();

    struct State {
        bool adsOff, rateOff, igp;
        float energyShare;
        bool freeReady;
        int videoRevives;
        size_t dailyRows;
        int firstDailyAmount;
    };
    const auto check = [](const State& expected) {
        EXPECT_EQ(Settings().IsDisabledAds(), expected.adsOff);
        EXPECT_EQ(SkerraWrapper::Instance().IsDisableAds(), expected.adsOff) << "the framework's own switch";
        EXPECT_EQ(Settings().IsDisabledRateGame(), expected.rateOff);
        EXPECT_EQ(Settings().IsEnableIGP(), expected.igp);
        EXPECT_FLOAT_EQ(Settings().GetEnergyPercentage(), expected.energyShare);
        EXPECT_EQ(FreeRewardMgr::Instance().IsPacksReady(), expected.freeReady);
        if (!expected.freeReady) {
            EXPECT_EQ(FreeRewardMgr::Instance().GetRandomEnergyPack(), -1);
            EXPECT_FALSE(FreeRewardMgr::Instance().GetRandomeBoosterPack());
        }
        EXPECT_EQ(VideoRevivesAllowed(), expected.videoRevives);
        const std::vector<DailyRewardRow>& rows = DailyRewardMgr::Instance().Rewards();
        // This must be fatal: front() on an empty vector is undefined.
        ASSERT_EQ(rows.size(), expected.dailyRows);
        EXPECT_EQ(rows.front().Amount(), expected.firstDailyAmount);
    };
    const State firstState{true, true, true, 0.25f, true, 2, 10, 11};
    check(firstState);

    struct Step {
        const char* what;
        std::string text;
        bool success;
        State after;
    };
    // What a readable text without members leaves: the switches return to off and one video revive
    // is allowed, but the daily rows stay as they were, ten of them starting at 11.
    const State defaults{false, false, false, 1.0f, false, 1, 10, 11};
    // The order matters, since each step starts from the state the previous one left. The first
    // four texts are refused whole. Daily rows are kept in whole weeks of five: ten stay ten,
    // seven are cut to five, and four are too few to replace anything. The last step has no daily
    // list and so still shows the five rows starting at 70.
    const std::vector<Step> steps = {
        {"an empty text", "", true, firstState},
        {"an unsuccessful answer", R"({"disable_ads":false})", false, firstState},
        {"malformed text", R"({"disable_ads":)", true, firstState},
        {"a text that is no object", "[1,2,3]", true, firstState},
        {"every member missing", "{}", true, defaults},
        {"empty free-reward lists",
         R"({"FreeRewards":{"EnergyPacks":[],"BoosterPacks":[],"Timers":[]}})", true, defaults},
        {"a daily list shorter than a week",
         R"({"DailyReward":[{"type":"Medal","amount":1},{"type":"Medal","amount":2},{"type":"Medal","amount":3},)"
         R"({"type":"Medal","amount":4}]})",
         true, defaults},
        {"a daily list of a week and a half, and three revives",
         R"({"ads_per_run":3,"DailyReward":[{"type":"Medal","amount":70},{"type":"Medal","amount":71},)"
         R"({"type":"Medal","amount":72},{"type":"Medal","amount":73},{"type":"Medal","amount":74},)"
         R"({"type":"Medal","amount":75},{"type":"Medal","amount":76}]})",
         true, State{false, false, false, 1.0f, false, 3, 5, 70}},
        {"members of the wrong kind",
         R"({"disable_ads":"yes","ads_per_run":"3","FreeRewards":{"EnergyPacks":[10,"x",20],"Timers":"60",)"
         R"("BoosterPacks":[{"name":"ROCKET_BOOSTER","amount":1}],"EnergyPercentage":"50"}})",
         true, State{false, false, false, 1.0f, false, 1, 5, 70}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Deliver(step.text, step.success);
        check(step.after);
    }
    EXPECT_TRUE(Logged("The campaign settings do not read"));
    // The list can be there while IsPacksReady is false, as after the last step, where "Timers" is
    // text.
    ASSERT_TRUE(Settings().GetEnergyPack());
    EXPECT_EQ(*Settings().GetEnergyPack(), (std::vector<int32_t>{10, 20})) << "only the whole numbers of a list";

    // After a failed answer the framework's status is no success: a delivery handed in directly is refused.
    Deliver("", false);
    Settings().UpdateGameGamepaign(R"({"disable_ads":true})");
    EXPECT_FALSE(Settings().IsDisabledAds());
}

}  // namespace
}  // namespace gromble::test
