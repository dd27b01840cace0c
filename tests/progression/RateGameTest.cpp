// When the game asks for a rating, over launches of the game on the same device: the save on disk carries the
// rating flags, the day marker and the gathered play time from one launch to the next.

#include <chrono>
#include <string>

#include "OnlineProgressionFixture.h"
#include "engine/scene/Time.h"

namespace gromble::test {
namespace {

using namespace std::chrono;

class RateGameTest : public OnlineProgressionTest {
protected:
    // A launch on the given local date and time (device and server agree), with or without the platform's own
    // rating dialog.
    GameSave& LaunchOn(sys_days day, hours hour, bool systemDialog = true, nlohmann::json campaign = nullptr) {
        engine::Clock::SetFakeForTests(day + hour);
        nlohmann::json script = Script(nullptr, campaign);
        script["systemRateGame"] = systemDialog ? 1 : 0;
        if (first) {
            Online(script);
        } else {
            Restart(script);
        }
        first = false;
        GameSave& save = Launch();
        StandInControl::ClearJournal();
        PlayedThisLaunch(0.0);
        return save;
    }

    // The seconds since the application started.
    static void PlayedThisLaunch(double seconds) { engine::Time::AdvanceFrame(0.0f, seconds); }

    // One claim that may ask; true when the platform's dialog was opened for it.
    static bool Claim(bool isFromDailyReward) {
        StandInControl::ClearJournal();
        RateGameMgr::Instance().ShowRateGamePopup(isFromDailyReward);
        const std::vector<nlohmann::json> reviews = StandInControl::Calls("OLCB_ShowGameReview");
        for (const nlohmann::json& review : reviews) EXPECT_EQ(review["args"][0], 1) << "in the external browser";
        return reviews.size() == 1;
    }
    static bool Mission() { return Claim(false); }
    static bool Daily() { return Claim(true); }

    // The game quits: the model goes to disk (the play time was added by the game core, or not).
    static void Quit() { ASSERT_TRUE(GameSave::Instance().Save()); }

    static int Today() { return engine::Clock::LocalDayOfMonth(engine::Clock::Now()); }

    bool first = true;
};

TEST_F(RateGameTest, TheFirstRequestComesAtTheThirdMissionClaimOfALaunchAndOnlyOnceADay) {
    constexpr sys_days DAY = December / 27 / 2026;

    GameSave& save = LaunchOn(DAY, hours(15));
    ASSERT_TRUE(save.FirstRatePopup());
    EXPECT_FALSE(RateGameMgr::Instance().IsSameDay());
    EXPECT_FALSE(Daily()) << "daily rewards never count for the first request";
    EXPECT_FALSE(Mission());
    EXPECT_FALSE(Daily());
    EXPECT_FALSE(Mission());
    EXPECT_EQ(RateGameMgr::Instance().MissionCompleteCount(), 2);
    save.SetLastStartTime(123.0f);
    EXPECT_TRUE(Mission()) << "the third mission claim asks";
    EXPECT_TRUE(RateGameMgr::Instance().IsSameDay());
    EXPECT_EQ(save.CurrentDay(), Today());
    EXPECT_EQ(save.LastStartTime(), 0.0f) << "the gathered play time starts again";
    EXPECT_FALSE(Mission()) << "not twice on one day";
    EXPECT_TRUE(save.FirstRatePopup()) << "the platform's dialog changes no flag";
    Quit();

    // Later that day, a new launch: the saved day marker says it is the same day.
    LaunchOn(DAY, hours(20));
    EXPECT_TRUE(RateGameMgr::Instance().IsSameDay());
    for (int claim = 0; claim < 4; ++claim) EXPECT_FALSE(Mission());
    Quit();

    // The next day the first request is still pending: three more mission claims.
    LaunchOn(DAY + days(1), hours(10));
    EXPECT_FALSE(RateGameMgr::Instance().IsSameDay());
    EXPECT_FALSE(Mission());
    EXPECT_FALSE(Mission());
    EXPECT_TRUE(Mission());
    Quit();
}

TEST_F(RateGameTest, LaterRequestsWaitForTenMinutesOfPlayGatheredAcrossLaunches) {
    constexpr sys_days DAY = December / 27 / 2026;
    GameSave& save = LaunchOn(DAY, hours(9));
    // Our popup was shown and left: the first request is done. 550 s of play were gathered since.
    save.SetFirstRatePopup(false);
    save.SetLastStartTime(550.0f);
    Quit();

    LaunchOn(DAY + days(1), hours(9));
    PlayedThisLaunch(40.0);
    EXPECT_FALSE(Daily()) << "590 s";
    PlayedThisLaunch(50.0);
    EXPECT_FALSE(Mission()) << "600 s is not more than 600";
    PlayedThisLaunch(51.0);
    EXPECT_TRUE(Daily()) << "601 s: a daily reward asks too";
    PlayedThisLaunch(900.0);
    EXPECT_FALSE(Mission()) << "not again that day";
    Quit();

    // A month later on the same day of the month the marker still reads as today.
    LaunchOn(DAY + days(32), hours(9));
    ASSERT_EQ(Today(), engine::Clock::LocalDayOfMonth(DAY + days(1) + hours(9)));
    EXPECT_TRUE(RateGameMgr::Instance().IsSameDay());
    PlayedThisLaunch(5000.0);
    EXPECT_FALSE(Mission());
}

TEST_F(RateGameTest, NoRequestOnceRatedOrWhileTheCampaignSaysNo) {
    constexpr sys_days DAY = December / 27 / 2026;
    GameSave& save = LaunchOn(DAY, hours(9), true, {{"disable_rate_game", true}});
    save.SetFirstRatePopup(false);
    save.SetLastStartTime(5000.0f);
    EXPECT_FALSE(Mission());
    EXPECT_FALSE(RateGameMgr::Instance().IsSameDay());
    Quit();

    GameSave& rated = LaunchOn(DAY + days(1), hours(9));
    rated.SetIsRated(true);
    EXPECT_FALSE(Mission());
    EXPECT_FALSE(Daily());
}

}  // namespace
}  // namespace gromble::test
