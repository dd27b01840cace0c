// The free reward: its timers in turn, the packs of the campaign, and a claim that survives the game being killed
// while its coins fly.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "OnlineProgressionFixture.h"

namespace gromble::test {
namespace {

using namespace std::chrono_literals;
using Reward = FreeRewardMgr::Reward;

// Plays the free reward through start-up, claims, clock changes and restarts, checking the live
// managers, the save on disk and the tracking events against each other. A claim draws a pack,
// starts the next timer and saves both together. Boosters are credited at once, while medals are
// only owed until OnEnergyPackLanded or the next start-up pays them. Tests that plant a stored
// value drop the manager, write the value and call Init again, in that order, because stored
// values are read at Init.
class FreeRewardTest : public OnlineProgressionTest {
protected:
    static FreeRewardMgr& Free() { return FreeRewardMgr::Instance(); }

    // The medals of an energy pack claimed now; 0 when nothing was handed out.
    static int Energy() {
        // A draw of 0 falls within the energy share. The result 0 also covers a pack of no medals,
        // so tests that care check the timer too.
        const std::optional<Reward> reward = Free().Claim(0.0f);
        if (!reward) return 0;
        EXPECT_EQ(reward->kind, Reward::Kind::ENERGY_PACK);
        return reward->medals;
    }

    static std::chrono::minutes Wait() {
        // The cast cuts off seconds, so half a minute is added to round to the nearest one: 59 min
        // 59 s counts as 60, not 59.
        return std::chrono::duration_cast<std::chrono::minutes>(Free().GetRemainTimeSpan() + 30s);
    }
};

TEST_F(FreeRewardTest, TheTimersComeInTurnAndStartAgainAfterTheLast) {
    Online(Script(nullptr, Campaign({50}, {60, 120, 240})));
    GameSave& save = Launch();
    ASSERT_TRUE(Free().IsReady());
    EXPECT_EQ(Free().CurrentTimerIndex(), -1);
    Advance(3s);

    std::vector<int> indexes;
    std::vector<std::chrono::minutes> waits;
    // Four claims on three timers, so the last one shows the wrap from index 2 back to 0.
    for (int claim = 0; claim < 4; ++claim) {
        ASSERT_EQ(Energy(), 50) << "claim " << claim;
        indexes.push_back(Free().CurrentTimerIndex());
        waits.push_back(Wait());
        EXPECT_EQ(Energy(), 0) << "a second press grants nothing";
        // Moves exactly to the due time, so the next claim also proves that a remainder of zero is
        // enough.
        Advance(Free().GetRemainTimeSpan());
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(waits, (std::vector<std::chrono::minutes>{60min, 120min, 240min, 60min}));

    // The medals are owed until their coins land.
    EXPECT_EQ(save.MedalAmount(), 0);
    EXPECT_EQ(save.OwedMedals(), 200);
    // Leaves only what the landings report in the journal: four packs, four events.
    StandInControl::ClearJournal();
    // Each landing moves 50 from owed to held, taking the 200 owed down to 0, and the disk check
    // below shows it is saved without a separate Save call.
    for (int landed = 0; landed < 4; ++landed) Free().OnEnergyPackLanded(50);
    EXPECT_EQ(save.MedalAmount(), 200);
    EXPECT_EQ(save.OwedMedals(), 0);
    const auto incomes = Events(TrackingEvents::TRACKING_EVENTS_CURRENCY_ITEM_INCOMES);
    ASSERT_EQ(incomes.size(), 4u);
    EXPECT_EQ(incomes[0]["data"]["income_source"], TrackingEvents::TRACKING_INCOME_SOURCE_FREE_CASH);
    EXPECT_EQ(incomes[0]["data"]["soft_currency1_earned"], 50);
    EXPECT_EQ(OnDisk(GameSave::KEY_MEDAL_AMOUNT), "200");
}

TEST_F(FreeRewardTest, TheDrawPicksAnEnergyOrABoosterPackAndEveryBoosterPackMovesTheTimer) {
    struct Case {
        const char* what;
        std::vector<std::string> boosters;
        // The share is 40 percent and its upper edge belongs to energy: 0.4 still gives medals,
        // 0.41 gives boosters.
        float draw;
        bool energy;
        int helicopters, doubleMedals;
        int item;  // the income event's item, 0 for none
    };
    const Case cases[] = {
        {"a draw at the energy share", {"ROCKET_BOOSTER"}, 0.4f, true, 0, 0, 0},
        {"a helicopter pack", {"ROCKET_BOOSTER"}, 0.41f, false, 2, 0, TrackingEvents::TRACKING_ITEM_NAME_ROCKET_PUSH},
        {"a double-medal pack", {"DOUBLE_MEDALS_BOOSTER"}, 1.0f, false, 0, 2,
         TrackingEvents::TRACKING_ITEM_NAME_DOUBLE_MEDALS},
        {"a pack the game does not know", {"MYSTERY_BOOSTER"}, 1.0f, false, 0, 0, 0},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json campaign = Campaign({50}, {60}, c.boosters);
        campaign["FreeRewards"]["EnergyPercentage"] = 40;
        // Without this the next case would start with the last one's boosters and a timer still
        // running, and its claim would be refused.
        std::filesystem::remove(saveFolder / SaveMgr::fileName);
        if (first) {
            Online(Script(nullptr, campaign));
        } else {
            Restart(Script(nullptr, campaign));
        }
        first = false;
        GameSave& save = Launch();
        Advance(3s);
        StandInControl::ClearJournal();

        const std::optional<Reward> reward = Free().Claim(c.draw);
        // Holds for the unknown pack as well: it counts as a claimed reward and uses up the timer,
        // though no booster is added and no event is sent.
        ASSERT_TRUE(reward);
        EXPECT_EQ(reward->kind, c.energy ? Reward::Kind::ENERGY_PACK : Reward::Kind::BOOSTER_PACK);
        EXPECT_EQ(save.BoosterHelicopterAmount(), c.helicopters);
        EXPECT_EQ(save.BoosterDoubleMedalsAmount(), c.doubleMedals);
        EXPECT_EQ(Wait(), 60min) << "the next timer runs, whatever the pack";
        EXPECT_EQ(OnDisk(GameSave::KEY_FREE_REWARD_TIMER_INDEX), "0") << "and is saved with the grant";
        EXPECT_EQ(OnDisk(GameSave::KEY_BOOSTER_HELICOPTER), std::to_string(c.helicopters));
        const auto incomes = Events(TrackingEvents::TRACKING_EVENTS_CURRENCY_ITEM_INCOMES);
        if (c.item != 0) {
            ASSERT_EQ(incomes.size(), 1u);
            EXPECT_EQ(incomes[0]["data"]["income_source"], TrackingEvents::TRACKING_INCOME_SOURCE_FREE_CASH);
            EXPECT_EQ(incomes[0]["data"]["item_name01"], c.item);
            // The event counts the pack as 1, although the save gains 2 boosters from it.
            EXPECT_EQ(incomes[0]["data"]["item_amount01"], 1);
        } else {
            EXPECT_TRUE(incomes.empty()) << "an energy pack reports when its coins land";
        }
    }
}

TEST_F(FreeRewardTest, ASavedTimerIndexPastTheTimersStartsTheCycleAgain) {
    struct Case {
        const char* what;
        bool campaignAtStart;
        std::string saved;
        int index;
    };
    const Case cases[] = {
        // First, while the framework has no campaign yet; once delivered, it stays for every later start-up.
        {"packs arriving later", false, "5", 0},
        {"packs there at start-up", true, "5", 0},
        {"an index below -1", true, "-7", -1},
        {"an index within the timers", true, "2", 2},
    };
    const std::string campaign = Campaign({50}, {60, 120, 240}).dump();
    Online(Script(nullptr, nullptr));
    SaveInMemory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch();
        // Delivered once at most, as a campaign from an earlier row is still there after
        // DropManagers.
        if (c.campaignAtStart && !GameSettingMgr::Instance().GetGameCampaignSetting()) Deliver(campaign);
        // The manager from Launch has already read its index, so the planted one is only seen by a
        // new manager.
        FreeRewardMgr::Destroy();
        SaveMgr::Instance().SaveString(GameSave::KEY_FREE_REWARD_TIMER_INDEX, c.saved);
        Free().Init();
        if (!c.campaignAtStart) {
            EXPECT_EQ(Free().CurrentTimerIndex(), 5) << "kept while there are no timers";
            Deliver(campaign);
        }
        // With three timers the valid indexes are -1 to 2, where -1 means no timer has been
        // started: 5 becomes 0, -7 becomes -1 and 2 stays.
        EXPECT_EQ(Free().CurrentTimerIndex(), c.index);
        DropManagers();
    }
}

TEST_F(FreeRewardTest, WithoutACampaignOrWithNothingToGiveTheFreeRewardIsNeverClaimed) {
    Online(Script(nullptr, nullptr));
    SaveInMemory();
    Launch();
    EXPECT_TRUE(Free().IsRewardTimeReady()) << "the wait runs";
    EXPECT_FALSE(Free().IsReady()) << "but there is nothing to give";
    Advance(1h);
    EXPECT_EQ(Free().GetRandomEnergyPack(), -1);
    EXPECT_FALSE(Free().GetRandomeBoosterPack());
    // Draws from both ends, so neither the energy nor the booster side hands out something from an
    // empty campaign.
    EXPECT_FALSE(Free().Claim(0.0f));
    EXPECT_FALSE(Free().Claim(1.0f));

    // An energy pack of no medals: nothing is handed out and the timer stays.
    Deliver(Campaign({0}, {60}).dump());
    // A pack on the list is enough to be ready, even one of 0 medals; it is the claim that turns
    // it down.
    ASSERT_TRUE(Free().IsReady());
    EXPECT_EQ(Energy(), 0);
    EXPECT_EQ(Free().CurrentTimerIndex(), -1);
    EXPECT_LE(Free().GetRemainSeconds(), 0.0);
}

TEST_F(FreeRewardTest, AStoredTimeThatDoesNotReadMakesTheRewardAvailableAtOnce) {
    Online(Script(nullptr, Campaign({50}, {60})));
    SaveInMemory();
    Launch();
    FreeRewardMgr::Destroy();
    SaveMgr::Instance().SaveString(GameSave::KEY_FREE_REWARD_TIME, "soon");
    Free().Init();
    EXPECT_TRUE(Free().IsReady());
    // Below zero, not just zero: the unreadable time counts as one already past.
    EXPECT_LT(Free().GetRemainSeconds(), 0.0);
    EXPECT_EQ(Energy(), 50);
}

TEST_F(FreeRewardTest, AClockSetBackAfterAClaimNeverGrantsTwice) {
    Online(Script(nullptr, Campaign({50}, {60})));
    SaveInMemory();
    Launch();
    Advance(3s);
    ASSERT_EQ(Energy(), 50);
    // The larger step crosses several dates, so a check of the time of day alone would not pass.
    for (const auto back : {-3h, -96h}) {
        Advance(back);
        EXPECT_EQ(Energy(), 0);
        // Undoes the step and adds the full timer, so the claim is due again exactly 60 minutes
        // after the last one.
        Advance(-back + 60min);
        EXPECT_EQ(Energy(), 50);
        EXPECT_EQ(Energy(), 0);
    }
}

TEST_F(FreeRewardTest, AGameKilledWhileTheCoinsFlyPaysTheEnergyPackOnceAndKeepsTheNextTimer) {
    const nlohmann::json script = Script(nullptr, Campaign({75}, {60, 120}));
    Online(script);
    GameSave& save = Launch();
    save.SetMedalAmount(10);
    Advance(3s);
    ASSERT_EQ(Energy(), 75);
    const std::string nextTime = OnDisk(GameSave::KEY_FREE_REWARD_TIME);
    // Claimed at 15:00:03, after the 3 s advance, plus the first timer of 60 minutes.
    EXPECT_EQ(nextTime, "2026-12-27T16:00:03Z");
    EXPECT_EQ(OnDisk(GameSave::KEY_OWED_MEDALS), "75");
    EXPECT_EQ(OnDisk(GameSave::KEY_MEDAL_AMOUNT), "10");

    // Killed before the coins land, twice over: the medals are paid at the next start, once.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        Restart(script);
        // The reference taken before the restart belongs to the earlier run, so each launch takes
        // its own.
        GameSave& again = Launch();
        // 10 held plus 75 owed. The second launch must find 85 again, not 160, because the debt is
        // cleared when it is paid.
        EXPECT_EQ(again.MedalAmount(), 85);
        EXPECT_EQ(again.OwedMedals(), 0);
        EXPECT_EQ(Free().CurrentTimerIndex(), 0);
        EXPECT_EQ(Free().NextRewardTime(),
                  FreeRewardMgr::DateTime(std::chrono::sys_days{std::chrono::December / 27 / 2026} + 16h + 3s));
        EXPECT_EQ(Energy(), 0) << "the timer is on";
    }
    ASSERT_TRUE(GameSave::Instance().Save());
    EXPECT_EQ(OnDisk(GameSave::KEY_MEDAL_AMOUNT), "85");
    EXPECT_EQ(OnDisk(GameSave::KEY_OWED_MEDALS), "0");
    EXPECT_EQ(OnDisk(GameSave::KEY_FREE_REWARD_TIME), nextTime);

    // The coins of a later claim land before the kill: paid once too. (The restarts' server date set the
    // corrected clock a few seconds back.)
    Advance(1h + 5s);
    ASSERT_EQ(Energy(), 75);
    Free().OnEnergyPackLanded(75);
    EXPECT_EQ(GameSave::Instance().MedalAmount(), 160);
    Restart(script);
    // 85 plus 75 from the landing. A debt left standing on disk would be paid again here and give
    // 235.
    EXPECT_EQ(Launch().MedalAmount(), 160);
    EXPECT_EQ(Free().CurrentTimerIndex(), 1);
}

}  // namespace
}  // namespace gromble::test
