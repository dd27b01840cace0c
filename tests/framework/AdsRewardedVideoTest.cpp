/*
 * Follows rewarded videos from the availability check through show, reward and finish, including
 * refusals, network errors and late rewards. The facade keeps a status for each location, lets one
 * video run at a time, and holds rewards that no request took until GetPendingReward fetches them.
 * A request that waits for delivery leaves a check behind when its video finishes without the
 * reward, and that check can outlive later videos. Tests therefore clear the list of notices
 * between phases and compare either the whole list or single texts.
 */
#include <vector>

#include "framework/AdsFixture.h"

namespace gromble::test {
namespace {

TEST_F(AdsTest, AReviveVideoIsCheckedShownRewardedAndPausesTheGameWhileUp) {
    StandInControl::LoadScript(Inventory());

    // Availability: asked through the CRM action, answered at a later tick.
    EXPECT_FALSE(Facade().IsIVAdsAvailable(REVIVE));
    Facade().CheckIncentivesedAdsAvailable(Json(REVIVE));
    // The status changes inside the call, while the answer and its notice come in a later tick.
    EXPECT_EQ(Facade().GetIVPointcutStatus(REVIVE), Status::IS_CHECKING);
    ASSERT_TRUE(TickUntil([&] { return Facade().IsIVAdsAvailable(REVIVE); }));
    EXPECT_EQ(heard, std::vector<std::string>{std::string("available:") + REVIVE + ":1"});
    heard.clear();

    Facade().TriggerIVPointcut(Recorded(REVIVE, false));
    // The show call goes out at once. Only loading and showing need ticks.
    ASSERT_EQ(CountCalls("OLCB_AdsManager_ShowIncentivized"), 1);
    ASSERT_TRUE(TickUntil([&] { return Facade().IsAdsOnScreen(); }));
    EXPECT_EQ(Game::GetPauseCount(), 1) << "the run stands still under the video";

    ASSERT_TRUE(TickUntil([&] { return !Facade().IsAdsOnScreen(); }));
    // This order is part of the contract: the reward comes while the video is still up, then the
    // close, and the finish last. The 0 says the request is not waiting for a reward.
    const std::vector<std::string> expected{
        "loaded", "shown", "view", std::string("reward:1:revive:1:") + REVIVE, "closed:own", "finished:0"};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(Game::GetPauseCount(), 0);
    // The handler took the reward, so none may be kept as well, or the player could be paid twice.
    EXPECT_FALSE(Facade().GetPendingReward());

    // Each video needs a fresh check; the next request is accepted.
    EXPECT_FALSE(Facade().IsIVAdsAvailable(REVIVE));
    EXPECT_EQ(Facade().GetIVPointcutStatus(REVIVE), Status::NOT_AVAILABLE);
    // The countdown begins when the ad closes: not done right after, done ten ticks later.
    EXPECT_FALSE(Facade().IsAdsFinishCountDownTimeDone()) << "just closed";
    Tick(10);
    EXPECT_TRUE(Facade().IsAdsFinishCountDownTimeDone());
}

TEST_F(AdsTest, ARewardAfterTheVideoGoesToItsRequestWhenItWaitsOtherwiseItIsKept) {
    struct Case {
        const char* name;
        bool waitingForDelivery;
        int rewardDelayMs;
        // True when the request's own handler must get the reward, false when it must turn up in
        // GetPendingReward instead. The test checks that exactly one of the two happens.
        bool toHandler;
    };
    const Case cases[] = {
        {"waits, reward a few ticks later", true, 200, true},
        {"does not wait", false, 200, false},
        // The finish and the reward reach the same tick: the finish ends the request first.
        {"waits, reward in the same tick", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // Each call hands out one kept reward and removes it, so this empties whatever the
        // previous case left behind.
        while (Facade().GetPendingReward()) {
        }
        // The amount 25 differs from the default 1, so the checks below also prove that the
        // scripted amount is passed through.
        StandInControl::LoadScript(
            Inventory({{"rewardAfterFinish", true}, {"rewardDelayMs", c.rewardDelayMs}, {"rewardAmount", 25}}));

        Facade().TriggerIVPointcut(Recorded(REVIVE, c.waitingForDelivery));
        ASSERT_TRUE(TickUntil([&] { return HeardAny(std::string("finished:") + (c.waitingForDelivery ? "1" : "0")); }));
        // The finish has been heard, but a delayed reward is still on its way. These ticks let it
        // arrive before anything is checked.
        Tick(10);

        const std::string toHandler = std::string("reward:1:revive:25:") + REVIVE;
        EXPECT_EQ(HeardAny(toHandler), c.toHandler);
        // Read once into a variable, because asking takes the reward away.
        const auto pending = Facade().GetPendingReward();
        EXPECT_EQ(pending.has_value(), !c.toHandler);
        if (pending) {
            EXPECT_EQ(pending->name, "revive");
            EXPECT_EQ(pending->amount, 25);
        }
    }

    // The delivery check left by that last finish still waits, and takes the next reward notice.
    heard.clear();
    // This event names no location, so the waiting check may take it. The handler then reports the
    // location of its own request, which is why the text below ends in the revive location.
    StandInControl::ScheduleCallback({{"callback", "OnIncentivizedAdReward"},
                                      {"adType", 3},
                                      {"rewardDelivered", true},
                                      {"rewardAmount", 3},
                                      {"rewardName", "late"}});
    Tick(2);
    EXPECT_TRUE(HeardAny(std::string("reward:1:late:3:") + REVIVE));
}

// A revive video whose reward never came leaves its delivery check waiting; the medals video after it must get
// its own reward, and the revive's check still takes only a reward for the revive.
TEST_F(AdsTest, ALateRewardGoesOnlyToTheRequestItWasGivenFor) {
    constexpr const char* MEDALS = SkerraFramework::AdsLocation::ENTER_SECTION_MAIN_MENU_MEDALS;
    // 1 << 30 ms is more than twelve days, so the revive's own reward does not arrive during the
    // test.
    nlohmann::json script = Inventory({{"rewardAfterFinish", true}, {"rewardDelayMs", 1 << 30}});
    // Added to the finished script, not passed as extra, because a "locations" entry there would
    // replace the revive video.
    script["ads"]["locations"][MEDALS] = {{"status", 2}, {"rewardName", "medals"}, {"rewardAmount", 50}};
    StandInControl::LoadScript(script);

    Facade().TriggerIVPointcut(Recorded(REVIVE, true));
    ASSERT_TRUE(TickUntil([&] { return HeardAny("finished:1"); }));
    heard.clear();

    // The revive's check is still waiting when this video starts. Without matching by location, it
    // would take the medals reward first.
    Facade().TriggerIVPointcut(Recorded(MEDALS, false));
    ASSERT_TRUE(TickUntil([&] { return HeardAny("finished:0"); }));
    EXPECT_TRUE(HeardAny(std::string("reward:1:medals:50:") + MEDALS));
    // Both requests record into the same list, so the location at the end of the text tells which
    // of them was paid.
    EXPECT_FALSE(HeardAny(std::string("reward:1:medals:50:") + REVIVE)) << "the medals paid for a revive";

    heard.clear();
    StandInControl::ScheduleCallback({{"callback", "OnIncentivizedAdReward"},
                                      {"adType", 3},
                                      {"location", REVIVE},
                                      {"rewardDelivered", true},
                                      {"rewardAmount", 1},
                                      {"rewardName", "revive"}});
    Tick(2);
    // One notice and nothing else: the reward reaches the waiting revive, and no copy is kept for
    // later.
    EXPECT_EQ(heard, std::vector<std::string>{std::string("reward:1:revive:1:") + REVIVE});
    EXPECT_FALSE(Facade().GetPendingReward());
}

TEST_F(AdsTest, OnlyOneVideoRunsAndARefusedOrFailedOneEndsAtOnce) {
    StandInControl::LoadScript(Inventory());

    // Two requests in one frame: the second fails at once, the first shows.
    std::vector<std::string> second;
    Request other("enter_section_boostrocket", false);
    // The second request records into its own list, so its error cannot be mistaken for one of the
    // first request.
    other.onAdError = [&] { second.push_back("error"); };
    Facade().TriggerIVPointcut(Recorded(REVIVE, false));
    Facade().TriggerIVPointcut(other);
    EXPECT_EQ(second, std::vector<std::string>{"error"});
    // The facade turns the second request away itself, and the library sees a single show call.
    EXPECT_EQ(CountCalls("OLCB_AdsManager_ShowIncentivized"), 1);
    ASSERT_TRUE(TickUntil([&] { return HeardAny("finished:0"); }));
    EXPECT_FALSE(HeardAny("error"));

    // A refused show: the error handler at once, and nothing is left running.
    heard.clear();
    StandInControl::LoadScript({{"adsResult", 10}});
    Facade().TriggerIVPointcut(Recorded(REVIVE, false));
    // Checked without a tick, as a refused show must fail inside the call.
    EXPECT_EQ(heard, std::vector<std::string>{"error"});

    // A network error while loading: error handler, no full-screen notice, location not available.
    heard.clear();
    StandInControl::LoadScript(Inventory({{"errorCode", 5004}}));
    // Set by hand, so that the NOT_AVAILABLE at the end can only come from the failed load.
    Facade().UpdateIVPointcutStatus(REVIVE, Status::AVAILABLE);
    Facade().TriggerIVPointcut(Recorded(REVIVE, false));
    ASSERT_TRUE(TickUntil([&] { return HeardAny("error"); }));
    // Extra ticks, so that a late close, finish or second error would show up in the list.
    Tick(20);
    EXPECT_EQ(heard, std::vector<std::string>{"error"});
    EXPECT_EQ(Facade().GetIVPointcutStatus(REVIVE), Status::NOT_AVAILABLE);
    EXPECT_EQ(Game::GetPauseCount(), 0);

    // After all that the next video is taken.
    heard.clear();
    StandInControl::LoadScript(Inventory());
    Facade().TriggerIVPointcut(Recorded(REVIVE, false));
    ASSERT_TRUE(TickUntil([&] { return HeardAny("finished:0"); }));
}

TEST_F(AdsTest, AvailabilityChecksAreAskedOnceAndEveryNoIsToldToTheHandlers) {
    const std::string capped = "enter_section_boostmedal", unknown = "enter_section_boostrocket";
    // The revive is listed again because this map replaces the default one. The capped location
    // allows one view, and the unknown one is left out on purpose.
    StandInControl::LoadScript(Inventory(nlohmann::json::object(), {{"locations", {{REVIVE, {{"status", 2}}}, {capped, {{"cap", 1}}}}}}));

    // A second ask while the first is out goes nowhere.
    Facade().CheckIncentivesedAdsAvailable(Json(REVIVE));
    Facade().CheckIncentivesedAdsAvailable(Json(REVIVE));
    EXPECT_EQ(CountCalls("OLCB_AdsManager_CheckAdAvailable"), 1);
    // Broken actions do nothing.
    Facade().CheckIncentivesedAdsAvailable("{not json");
    Facade().CheckIncentivesedAdsAvailable(R"({"ads_location":""})");
    EXPECT_EQ(CountCalls("OLCB_AdsManager_CheckAdAvailable"), 1);

    // A location without fill answers no.
    Facade().CheckIncentivesedAdsAvailable(Json(unknown));
    // Two answers are due, one for each location. The repeated ask for the revive adds none.
    ASSERT_TRUE(TickUntil([&] { return heard.size() == 2; }));
    EXPECT_TRUE(Facade().IsIVAdsAvailable(REVIVE));
    EXPECT_TRUE(HeardAny("available:" + unknown + ":0"));
    EXPECT_EQ(Facade().GetIVPointcutStatus(unknown), Status::NOT_AVAILABLE);

    // A capped location reads as such once its views reach the cap.
    Facade().TriggerIVPointcut(Request(capped, false));
    // Nothing is on screen before the ad appears either, so the close notice is needed to prove
    // that the one view allowed has been used.
    ASSERT_TRUE(TickUntil([&] { return !Facade().IsAdsOnScreen() && HeardAny("closed:own"); }));
    Facade().CheckIncentivesedAdsAvailable(Json(capped));
    ASSERT_TRUE(TickUntil([&] { return HeardAny("available:" + capped + ":0"); }));
    // Handlers hear a plain no for a capped location. Only the status tells the cap apart from
    // missing fill.
    EXPECT_EQ(Facade().GetIVPointcutStatus(capped), Status::CAPPING_READ);

    // A refused ask is a no at the next tick.
    heard.clear();
    StandInControl::LoadScript({{"adsResult", 1}});
    Facade().CheckIncentivesedAdsAvailable(Json(REVIVE));
    // The refusal sets the status at once, but the handlers are told in the next tick, as with any
    // other answer.
    EXPECT_EQ(Facade().GetIVPointcutStatus(REVIVE), Status::NOT_AVAILABLE);
    EXPECT_TRUE(heard.empty()) << "handlers hear it in the tick";
    Tick();
    EXPECT_EQ(heard, std::vector<std::string>{std::string("available:") + REVIVE + ":0"});
}

TEST_F(AdsTest, TheRemoteSwitchKeepsEveryAdAwayButLetsThemBeHidden) {
    StandInControl::LoadScript(Inventory());
    // Marks the video available first, so the no below can only be due to the switch.
    Facade().UpdateIVPointcutStatus(REVIVE, Status::AVAILABLE);
    Facade().SetDisableAds(true);
    StandInControl::ClearJournal();

    EXPECT_FALSE(Facade().IsIVAdsAvailable(REVIVE));
    Facade().TriggerIVPointcut(Recorded(REVIVE, false));
    // A request under the switch still ends in its error handler, so a caller waiting for an
    // outcome is not left hanging.
    EXPECT_EQ(heard, std::vector<std::string>{"error"});
    Facade().ShowBanner(Json(REVIVE));
    Facade().ShowInterstitial(Json(REVIVE));
    Facade().ShowNativeAds(Json(REVIVE));
    Facade().CheckIncentivesedAdsAvailable(Json(REVIVE));
    Facade().HideBanner();
    // Of all the calls above, only the hide reaches the library. The availability check is not
    // passed on either.
    EXPECT_EQ(StandInControl::JournalNames(), std::vector<std::string>{"OLCB_AdsManager_HideAd"});

    Facade().SetDisableAds(false);
    // The switch masks the stored status without erasing it, so the video is on offer again with
    // no new check.
    EXPECT_TRUE(Facade().IsIVAdsAvailable(REVIVE));
}

TEST_F(AdsTest, WithTheNetworkGoneNoVideoIsOfferedOrShown) {
    StandInControl::LoadScript(Inventory());
    StandInControl::SetNetwork(false);

    Facade().CheckIncentivesedAdsAvailable(Json(REVIVE));
    ASSERT_TRUE(TickUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{std::string("available:") + REVIVE + ":0"});

    heard.clear();
    Facade().TriggerIVPointcut(Recorded(REVIVE, false));
    // Unlike a refused show, this failure comes from a later tick, so the test has to wait for it.
    ASSERT_TRUE(TickUntil([&] { return HeardAny("error"); }));
    EXPECT_FALSE(HeardAny("shown"));
    EXPECT_EQ(Game::GetPauseCount(), 0);
}

}  // namespace
}  // namespace gromble::test
