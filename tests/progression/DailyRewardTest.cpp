// The daily reward's week arithmetic and timing on the server-corrected clock, with the framework online over the
// stand-in and the test's fake date.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "OnlineProgressionFixture.h"

namespace gromble::test {
namespace {

using namespace std::chrono_literals;

class DailyRewardTest : public OnlineProgressionTest {
protected:
    // A daily table of that many medal rows; row i gives 100 + i medals, so a grant names its row.
    void DailyTable(int rows) {
        nlohmann::json values = nlohmann::json::array();
        for (int row = 0; row < rows; ++row) {
            values.push_back({{"Type", "Medal"}, {"AdditionInfo", ""}, {"Amount", 100 + row}});
        }
        ASSERT_TRUE(store->Put("Database/DailyReward.json", nlohmann::json{{"values", values}}.dump()));
    }

    // The manager started again over a loaded save holding this day count (none: no such key).
    static DailyRewardMgr& StartWithSavedDay(std::optional<std::string> count) {
        DailyRewardMgr::Destroy();
        SaveMgr::Instance().ClearSaveFile();
        if (count) SaveMgr::Instance().SaveString(GameSave::KEY_DAILY_REWARD_COUNT, *count);
        DailyRewardMgr::Instance().Init();
        return DailyRewardMgr::Instance();
    }

    static DailyRewardMgr& Daily() { return DailyRewardMgr::Instance(); }

    // The row a claim granted, by its medals; -1 when nothing was granted.
    static int Claimed() {
        const std::optional<DailyRewardRow> row = Daily().Claim();
        return row ? row->Amount() - 100 : -1;
    }

    // The framework offline: its reachability requests fail from the start.
    void Offline() {
        server.SetReply(LoopbackServer::Reply::Dropped());
        ASSERT_TRUE(StandInControl::LoadScript(Script(nullptr, nullptr)));
        StartSettled();
        TickSettled(3);
        ASSERT_FALSE(Facade().IsOnline());
    }
};

TEST_F(DailyRewardTest, TheWeekFollowsTheSavedDayAndTheLastWeekRepeats) {
    struct Case {
        int rows;
        std::optional<std::string> saved;
        int day, week;
        int itemAt2;  // the row GetItemAt(2) shows, -1 for none
    };
    const Case cases[] = {
        {10, std::nullopt, 0, 0, 2}, {10, "-7", 0, 0, 2}, {10, "x", 0, 0, 2},  {10, "3", 3, 0, 2},
        {10, "7", 7, 1, 7},          {10, "10", 5, 1, 7}, {10, "12", 5, 1, 7}, {15, "12", 12, 2, 12},
        {15, "15", 10, 2, 12},       {15, "99", 10, 2, 12},
    };
    Online(Script(nullptr, nullptr));
    SaveInMemory();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, saved " + c.saved.value_or("nothing"));
        DailyTable(c.rows);
        Launch();
        DailyRewardMgr& daily = StartWithSavedDay(c.saved);
        EXPECT_EQ(daily.CurrentDay(), c.day);
        EXPECT_EQ(daily.CurrentWeek(), c.week);
        EXPECT_EQ(daily.GetCurrentDay(), c.day % 5);
        const DailyRewardRow* shown = daily.GetItemAt(2);
        EXPECT_EQ(shown ? shown->Amount() - 100 : -1, c.itemAt2);
        DropManagers();
    }
}

TEST_F(DailyRewardTest, ClaimsRunThroughEveryRowThenRepeatTheLastWeek) {
    struct Case {
        int rows;
        std::vector<int> claimed;
    };
    const Case cases[] = {
        {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 5}},
        {15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 10, 11, 12, 13, 14, 10}},
    };
    Online(Script(nullptr, nullptr));
    SaveInMemory();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        DailyTable(c.rows);
        Launch();
        StartWithSavedDay(std::nullopt);
        std::vector<int> claimed;
        for (size_t claim = 0; claim < c.claimed.size(); ++claim) {
            Advance(24h);
            claimed.push_back(Claimed());
        }
        EXPECT_EQ(claimed, c.claimed);
        DropManagers();
    }
}

TEST_F(DailyRewardTest, ANewPlayerOnlineWaitsThreeSecondsThenADayAfterEachClaim) {
    DailyTable(10);
    Online(Script(nullptr, nullptr));
    GameSave& save = Launch();
    EXPECT_TRUE(Daily().IsReady()) << "online at start-up: the first wait has begun";
    EXPECT_EQ(Daily().GetRemainTimeSpan(), 3s);
    // A new save holds the first time in its place among the keys, before any claim.
    ASSERT_TRUE(save.Save());
    const std::vector<std::string> keys = KeysOnDisk();
    ASSERT_GE(keys.size(), 5u);
    EXPECT_EQ(keys[3], GameSave::KEY_DAILY_REWARD_COUNT);
    EXPECT_EQ(keys[4], GameSave::KEY_DAILY_REWARD_TIME);
    EXPECT_EQ(OnDisk(GameSave::KEY_DAILY_REWARD_TIME), "2026-12-27T15:00:03Z");
    EXPECT_EQ(OnDisk(GameSave::KEY_DAILY_REWARD_COUNT), "0");
    Advance(2s);
    EXPECT_FALSE(Daily().IsRewardReady());
    EXPECT_EQ(Claimed(), -1);
    Advance(1s);
    EXPECT_DOUBLE_EQ(Daily().GetRemainSeconds(), 0.0);
    EXPECT_EQ(Claimed(), 0);
    EXPECT_EQ(save.MedalAmount(), 100);
    EXPECT_EQ(Daily().GetRemainTimeSpan(), 24h);
    EXPECT_TRUE(Daily().NeedRefreshTime());

    // The claim is on disk with its day and next time.
    EXPECT_EQ(OnDisk(GameSave::KEY_DAILY_REWARD_COUNT), "1");
    EXPECT_EQ(OnDisk(GameSave::KEY_DAILY_REWARD_TIME), "2026-12-28T15:00:03Z");

    Advance(24h - 1s);
    EXPECT_EQ(Claimed(), -1);
    EXPECT_DOUBLE_EQ(Daily().GetRemainSeconds(), 1.0);
    Advance(1s);
    EXPECT_EQ(Claimed(), 1);

    // Three days late: the next row all the same, and the remaining time goes below zero meanwhile.
    Advance(72h);
    EXPECT_DOUBLE_EQ(Daily().GetRemainSeconds(), -48.0 * 3600.0);
    EXPECT_EQ(Claimed(), 2);
    EXPECT_EQ(Claimed(), -1) << "a second press grants nothing";
    EXPECT_EQ(save.MedalAmount(), 100 + 101 + 102);
}

TEST_F(DailyRewardTest, OfflineNoWaitStartsAndNothingIsDueUntilTheFrameworkComesOnline) {
    DailyTable(10);
    Offline();
    Launch();
    Daily().CheckInitRewardTime();
    EXPECT_FALSE(Daily().IsReady());
    EXPECT_EQ(Daily().GetRemainTimeSpan(), 0s);
    Advance(48h);
    EXPECT_EQ(Claimed(), -1);
    ASSERT_TRUE(GameSave::Instance().Save());
    EXPECT_EQ(OnDisk(GameSave::KEY_DAILY_REWARD_TIME), "<none>") << "an unknown time is not stored";
    EXPECT_EQ(OnDisk(GameSave::KEY_DAILY_REWARD_COUNT), "0");

    // The next reachability request succeeds: the first wait starts without any menu asking.
    server.SetReply(LoopbackServer::Reply::Answer(200, "Tue, 29 Dec 2026 15:00:00 GMT"));
    Facade().OnApplicationPause(true);
    Facade().OnApplicationPause(false);
    TickSettled(2);
    ASSERT_TRUE(Facade().IsOnline());
    EXPECT_TRUE(Daily().IsReady());
    EXPECT_EQ(Daily().GetRemainTimeSpan(), 3s);
    EXPECT_TRUE(FreeRewardMgr::Instance().IsRewardTimeReady());
    // Stored for the first time now, the two times come after every key of the first save.
    ASSERT_TRUE(GameSave::Instance().Save());
    const std::vector<std::string> keys = KeysOnDisk();
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[keys.size() - 2], GameSave::KEY_DAILY_REWARD_TIME);
    EXPECT_EQ(keys.back(), GameSave::KEY_FREE_REWARD_TIME);
    EXPECT_EQ(OnDisk(GameSave::KEY_DAILY_REWARD_TIME), "2026-12-29T15:00:03Z");

    // Gone offline again, a known time that has passed is still not claimable, and reads as no time left.
    Advance(10s);
    server.SetReply(LoopbackServer::Reply::Dropped());
    Facade().OnApplicationPause(true);
    Facade().OnApplicationPause(false);
    TickSettled(2);
    ASSERT_FALSE(Facade().IsOnline());
    EXPECT_TRUE(Daily().IsRewardReady());
    EXPECT_EQ(Daily().GetRemainTimeSpan(), 0s);
    EXPECT_EQ(Claimed(), -1);
}

TEST_F(DailyRewardTest, AStoredTimeThatDoesNotReadWaitsForANewFirstTimer) {
    DailyTable(10);
    Online(Script(nullptr, nullptr));
    Launch();
    DailyRewardMgr::Destroy();
    SaveMgr::Instance().SaveString(GameSave::KEY_DAILY_REWARD_TIME, "yesterday");
    DailyRewardMgr::Instance().UpdateSave();
    EXPECT_FALSE(Daily().IsReady());
    Daily().CheckInitRewardTime();
    EXPECT_EQ(Daily().GetRemainTimeSpan(), 3s);
}

TEST_F(DailyRewardTest, AClockSetBackAfterAClaimNeverGrantsTwice) {
    struct Case {
        const char* what;
        std::chrono::system_clock::duration back;
    };
    const Case cases[] = {{"three hours back", -3h}, {"four days back", -96h}};
    DailyTable(10);
    Online(Script(nullptr, nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player each time.
        std::filesystem::remove(saveFolder / SaveMgr::fileName);
        FreshModel();
        Launch();
        Advance(3s);
        const int first = Claimed();
        ASSERT_GE(first, 0);

        Advance(c.back);
        EXPECT_EQ(Claimed(), -1);
        EXPECT_GT(Daily().GetRemainTimeSpan(), 24h);
        // Forward past the next time: claimable once, then the next wait.
        Advance(-c.back + 24h);
        EXPECT_EQ(Claimed(), first + 1);
        EXPECT_EQ(Claimed(), -1);
        Advance(c.back);
        EXPECT_EQ(Claimed(), -1) << "set back once more";
        DropManagers();
    }
}

TEST_F(DailyRewardTest, ADeviceClockSetForwardIsCorrectedByTheServersDate) {
    DailyTable(10);
    Online(Script(nullptr, nullptr));
    Launch();
    Advance(3s);
    ASSERT_EQ(Claimed(), 0);

    // The player sets the device a day and a half ahead; the next reachability answer still has the real date.
    Advance(36h);
    server.SetReply(LoopbackServer::Reply::Answer(200, "Sun, 27 Dec 2026 15:00:04 GMT"));
    Facade().OnApplicationPause(true);
    Facade().OnApplicationPause(false);
    TickSettled(2);
    EXPECT_EQ(Claimed(), -1);
    EXPECT_GT(Daily().GetRemainTimeSpan(), 23h);
}

}  // namespace
}  // namespace gromble::test
