#include <optional>
#include <vector>

#include "framework/AdsFixture.h"

namespace gromble::test {
namespace {

constexpr const char* EXIT_IGM = SkerraFramework::AdsLocation::EXIT_SECTION_IGM;
constexpr const char* IGM_BANNER = SkerraFramework::AdsLocation::ENTER_SECTION_IGM_BANNER;
// Ad type numbers as ShownAd takes them. The events below use the same numbering in adType, where
// 0 is a banner and 3 a rewarded video.
constexpr int BANNER = 0, INTERSTITIAL = 1;

TEST_F(AdsTest, AnInterstitialClosedByAnotherNetworkSaysSoAndTheGameResumes) {
    struct Case {
        int provider;
        const char* closed;
    };
    // Only provider 2 counts as the own network here. Provider 0 is a third party like 3, so the
    // number must not be read as a yes-or-no flag.
    for (const Case c : {Case{2, "closed:own"}, Case{0, "closed:3rd"}, Case{3, "closed:3rd"}}) {
        SCOPED_TRACE(c.provider);
        // The cases share one fixture, so the notices of the previous case have to go before the
        // full list is compared.
        heard.clear();
        StandInControl::LoadScript(
            Inventory(nlohmann::json::object(), {{"locations", {{EXIT_IGM, {{"provider", c.provider}}}}}}));
        Facade().ShowInterstitial(Json(EXIT_IGM));
        ASSERT_TRUE(TickUntil([&] { return Facade().IsAdsOnScreen(); }));
        EXPECT_EQ(Game::GetPauseCount(), 1);
        EXPECT_EQ(StandInControl::ShownAd(INTERSTITIAL), EXIT_IGM);
        ASSERT_TRUE(TickUntil([&] { return !Facade().IsAdsOnScreen(); }));
        // Comparing the whole list also proves that neither notice comes twice.
        EXPECT_EQ(heard, (std::vector<std::string>{"shown", c.closed}));
        EXPECT_EQ(Game::GetPauseCount(), 0);
    }
}

TEST_F(AdsTest, TheGameHoldsOnePauseForAnAdAndAStrayCloseReleasesNoneOfAMenus) {
    Game::Pause();  // a menu's pause

    // A rich-media banner that expands counts as a full-screen ad, closed by the publisher's own network.
    StandInControl::ScheduleCallback({{"callback", "OnMRAIDBannerWillExpand"}, {"location", IGM_BANNER}});
    // The second expand comes without a close in between. Handlers hear both, but the ad's pause
    // is taken once: the menu's 1 plus 1 makes 2.
    StandInControl::ScheduleCallback({{"callback", "OnMRAIDBannerWillExpand"}, {"location", IGM_BANNER}});
    Tick(2);
    EXPECT_TRUE(Facade().IsAdsOnScreen());
    EXPECT_EQ(Game::GetPauseCount(), 2) << "two shows, one ad pause";

    StandInControl::ScheduleCallback({{"callback", "OnMRAIDBannerWasClosed"}, {"location", IGM_BANNER}});
    // The first close gives back the ad's pause, 2 down to 1. The second finds no ad pause to
    // release and must leave the menu's alone, or the game would run behind an open menu.
    StandInControl::ScheduleCallback({{"callback", "OnMRAIDBannerWasClosed"}, {"location", IGM_BANNER}});
    Tick(2);
    EXPECT_FALSE(Facade().IsAdsOnScreen());
    EXPECT_EQ(Game::GetPauseCount(), 1) << "the menu still holds its pause";
    EXPECT_EQ(heard, (std::vector<std::string>{"shown", "shown", "closed:own", "closed:own"}));
}

TEST_F(AdsTest, HidingClosesAFullScreenAdThatIsUpAndBannersStayUntilHidden) {
    // A show time of 60000 ms instead of 500 keeps the interstitial up until it is hidden, so the
    // close seen below comes from the hide and not from the ad's own end.
    StandInControl::LoadScript(
        Inventory(nlohmann::json::object(), {{"showMs", 60000}, {"locations", {{EXIT_IGM, nlohmann::json::object()}, {IGM_BANNER, nlohmann::json::object()}}}}));

    Facade().ShowBanner(Json(IGM_BANNER));
    Facade().ShowInterstitial(Json(EXIT_IGM));
    ASSERT_TRUE(TickUntil([&] { return Facade().IsAdsOnScreen(); }));
    EXPECT_EQ(StandInControl::ShownAd(BANNER), IGM_BANNER);

    // While the interstitial is up the library takes no video.
    Facade().TriggerIVPointcut(Recorded(REVIVE, false));
    // There is no tick between the request and this check: a refused video reports its error
    // inside the call.
    EXPECT_TRUE(HeardAny("error"));

    Facade().HideInterstitial();
    ASSERT_TRUE(TickUntil([&] { return !Facade().IsAdsOnScreen(); }));
    EXPECT_EQ(Game::GetPauseCount(), 0);
    // An empty text means that no ad of this type is up.
    EXPECT_EQ(StandInControl::ShownAd(INTERSTITIAL), "");
    // The extra ticks give the banner time to vanish if closing the interstitial had taken it
    // along.
    Tick(20);
    EXPECT_EQ(StandInControl::ShownAd(BANNER), IGM_BANNER) << "banners have no end of their own";

    Facade().HideBanner();
    EXPECT_EQ(StandInControl::ShownAd(BANNER), "");
}

TEST_F(AdsTest, EventsBetweenTwoTicksAreHandledInOneTickInArrivalOrderFromAnyThread) {
    const std::vector<nlohmann::json> events{
        {{"callback", "OnAdWillPauseUserMusic"}},
        {{"callback", "OnMRAIDBannerWillExpand"}, {"location", IGM_BANNER}},
        {{"callback", "OnAdCheckAdAvailable"}, {"adType", 3}, {"status", 2}, {"location", REVIVE}},
        {{"callback", "OnAdCheckAdAvailable"}, {"adType", 0}, {"status", 2}, {"location", "a banner"}},
        {{"callback", "OnMRAIDBannerWasClosed"}, {"location", IGM_BANNER}},
        {{"callback", "OnAdHasResumedUserMusic"}},
    };
    // Six events give five notices. The availability answer with adType 0 is dropped, because the
    // availability callback speaks of rewarded videos only, and the others keep their order.
    const std::vector<std::string> expected{"music-pause", "shown", std::string("available:") + REVIVE + ":1",
                                            "closed:own", "music-resume"};
    for (const bool worker : {false, true}) {
        SCOPED_TRACE(worker ? "worker thread" : "main thread");
        heard.clear();
        StandInControl::SetDeliveryThread(worker);
        for (const auto& event : events) ASSERT_TRUE(StandInControl::ScheduleCallback(event));
        Tick();
        // With a worker, the tick only hands the events over. Waiting here makes sure all of them
        // have been delivered before the second tick handles them; without the wait, the result
        // would depend on thread timing.
        StandInControl::WaitForDeliveries();
        if (worker) Tick();  // what the worker delivered during the first tick's pump
        EXPECT_EQ(heard, expected);
    }
    // Puts delivery back on the main thread before the fixture is torn down.
    StandInControl::SetDeliveryThread(false);
}

TEST_F(AdsTest, AnOrientationLockWaitsForTheTick) {
    engine::Screen::SetAutorotate(true, true, true, true);
    Facade().OnAdOrientaionLock(OnlineLibsOrientationHelper::Orientation::Portrait);
    // The call has only been noted so far, so landscape is still allowed. The next tick applies
    // the lock, turning landscape left off and keeping portrait.
    EXPECT_TRUE(engine::Screen::AutorotateToLandscapeLeft());
    Tick();
    EXPECT_FALSE(engine::Screen::AutorotateToLandscapeLeft());
    EXPECT_TRUE(engine::Screen::AutorotateToPortrait());
}

TEST_F(AdsTest, CrmAdActionsShowAtTheirLocationAndNativeAdsTakeThePercentRectangle) {
    struct LocationCase {
        const char* json;
        std::optional<std::string> location;
    };
    // Only a non-empty string counts as a location. An empty one, a missing key, a number and text
    // that does not parse all give no value, and other keys in the action are ignored.
    for (const LocationCase& c : {LocationCase{R"({"ads_location":"launch","priority":3})", "launch"},
                                  LocationCase{R"({"ads_location":""})", std::nullopt},
                                  LocationCase{R"({"campaign_id":"x"})", std::nullopt},
                                  LocationCase{R"({"ads_location":7})", std::nullopt},
                                  LocationCase{"[1,2", std::nullopt}}) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(SkerraWrapper::GetAdsLocation(c.json), c.location);
    }

    // Drops the calls recorded so far, so the counts below cover this test's requests only.
    StandInControl::ClearJournal();
    Facade().ShowBanner(Json(IGM_BANNER));
    // An action that cannot be read never reaches the library, which is why one banner call is
    // expected and not two.
    Facade().ShowBanner("{broken");
    const auto banners = StandInControl::Calls("OLCB_AdsManager_ShowBanner");
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]["args"], (nlohmann::json{IGM_BANNER, 0, 0, 3}));

    // 1 pixel of 1080 is 1 %, 540 of 1080 is 50 %, whatever falls between rounds up.
    engine::Screen::SetResolution(1080, 1920);
    // Vertical values are shares of the height: 960 of 1920 is 50 %, and 193 of 1920 is about
    // 10.05 %, rounded up to 11.
    Facade().SetNativeAdsSize(1.0f, 960.0f, 540.0f, 193.0f);
    Facade().ShowNativeAds(Json("native"));
    const auto natives = StandInControl::Calls("OLCB_AdsManager_ShowNativeAds");
    ASSERT_EQ(natives.size(), 1u);
    EXPECT_EQ(natives[0]["args"], (nlohmann::json{"native", 1, 50, 50, 11, 100, 100, "ignored"}));

    StandInControl::ClearJournal();
    Facade().HideAllAds();
    std::vector<int> hidden;
    // The first argument of each hide call is the ad type.
    for (const auto& call : StandInControl::Calls("OLCB_AdsManager_HideAd")) hidden.push_back(call["args"][0]);
    // The order is compared too, and it is not numeric: the interstitial, type 1, is hidden last.
    EXPECT_EQ(hidden, (std::vector<int>{0, 2, 3, 1}));

    Facade().HandleBackPressed();
    EXPECT_EQ(CountCalls("OLCB_VXAds_OnBackPressed"), 1);
}

// Exact shares stay exact: in floats 162 / 1080 * 100 comes out a hair above 15 and would round up to 16.
TEST_F(AdsTest, NativeAdPercentagesAreExactSharesRoundedUpToWholePercents) {
    engine::Screen::SetResolution(1080, 1920);
    // The edges matter as much as the exact shares. 1079 of 1080 is about 99.9 % and gives 100,
    // 1081 gives 101 because nothing caps the result at 100, -5 gives 0 because the percentages
    // are unsigned, and a quarter pixel still rounds up to 1.
    const struct {
        float pixels;
        uint32_t percent;
    } cases[] = {{162, 15}, {216, 20}, {324, 30}, {756, 70}, {1, 1}, {540, 50}, {1079, 100}, {1080, 100},
                 {1081, 101}, {0, 0}, {-5, 0}, {0.25f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        // The vertical value is scaled to the same share of the height, so one expected percentage
        // serves both axes: 162 becomes 162 * 1920 / 1080 = 288, which is 15 % of 1920.
        Facade().SetNativeAdsSize(c.pixels, c.pixels * 1920 / 1080, c.pixels, 0);
        const SkerraWrapper::NativeAdsSize& size = Facade().GetNativeAdsSize();
        EXPECT_EQ(size.X(), c.percent);
        EXPECT_EQ(size.Y(), c.percent);
        EXPECT_EQ(size.Size_X(), c.percent);
    }
}

// Uses no fixture, since the fixture would start the facade. A size set before the start is
// dropped, and the default of 0, 0, 50, 10 stays.
TEST(AdsBeforeStart, TheNativeRectangleKeepsItsDefaultUntilTheServiceStarts) {
    SkerraWrapper::ResetForTests();
    SkerraWrapper::Instance().SetNativeAdsSize(10.0f, 10.0f, 10.0f, 10.0f);
    const SkerraWrapper::NativeAdsSize& size = SkerraWrapper::Instance().GetNativeAdsSize();
    EXPECT_EQ(size.X(), 0u);
    EXPECT_EQ(size.Y(), 0u);
    EXPECT_EQ(size.Size_X(), 50u);
    EXPECT_EQ(size.Size_Y(), 10u);
    EXPECT_FALSE(SkerraWrapper::Instance().IsIVAdsAvailable(SkerraFramework::AdsLocation::LAUNCH));
    // The instance is shared by the whole process, so it is reset after the test as well as before
    // it.
    SkerraWrapper::ResetForTests();
}

}  // namespace
}  // namespace gromble::test
