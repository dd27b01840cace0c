// The library's ad callbacks fanned out to every registered listener.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "StandInFixture.h"

using online_test::OnlineTest;
using online_test::StandIn;
using AdType = AdsManager::AdType;
using AdProvider = AdsManager::AdProvider;

namespace {

// Records what it hears; a hook may act on the manager from inside a callback.
class Listener : public AdsManager::IAdsListener {
public:
    // The callbacks only turn their arguments into text for Hear. Whatever does not fit the shared
    // type, provider and location goes after the name, behind a colon, as in
    // "OnAdError:9008/3/5/x".
    void OnAdLoaded(AdType t, AdProvider p, const std::string& l) override { Hear("OnAdLoaded", t, p, l); }
    void OnAdView(AdType t, AdProvider p, const std::string& l) override { Hear("OnAdView", t, p, l); }
    void OnAdError(AdType t, AdProvider p, AdsManager::SdkResult e, const std::string& l) override {
        Hear("OnAdError:" + std::to_string(static_cast<int>(e)), t, p, l);
    }
    void OnAdClicked(AdType t, AdProvider p, const std::string& l) override { Hear("OnAdClicked", t, p, l); }
    void OnAdFinished(AdType t, AdProvider p, const std::string& l) override { Hear("OnAdFinished", t, p, l); }
    void OnAdRequest(AdType t, AdProvider p, const std::string& l) override { Hear("OnAdRequest", t, p, l); }
    void OnAdChangeProvider(AdType t, AdProvider p, const std::string& l) override {
        Hear("OnAdChangeProvider", t, p, l);
    }
    // This callback brings no provider, so ADMOB fills the place and shows up as the 0 in
    // "OnAdCheckAdAvailable:2/3/0/q".
    void OnAdCheckAdAvailable(AdType t, AdsManager::AvailabilityStatus s, const std::string& l) override {
        Hear("OnAdCheckAdAvailable:" + std::to_string(static_cast<int>(s)), t, AdProvider::ADMOB, l);
    }
    void OnIncentivizedAdReward(AdType t, AdProvider p, bool delivered, uint32_t amount, const std::string& name,
                                const std::string& l) override {
        // The bool is written as 1 or 0. The amount is a 32-bit unsigned number, so a -1 from the
        // library reads as 4294967295, which is 2^32 - 1.
        Hear("OnIncentivizedAdReward:" + std::to_string(delivered) + ":" + std::to_string(amount) + ":" + name, t,
             p, l);
    }
    void OnAdInGameRedirectTo(AdType t, const std::string& d) override {
        Hear("OnAdInGameRedirectTo", t, AdProvider::ADMOB, d);
    }
    // With no arguments to report, the fillers BANNER and ADMOB are written, both 0, and the empty
    // location leaves a closing slash: "OnAdHasResumedUserMusic/0/0/".
    void OnAdHasResumedUserMusic() override { Hear("OnAdHasResumedUserMusic", AdType::BANNER, AdProvider::ADMOB, ""); }
    void OnMRAIDBannerWillExpand(const std::string& l) override {
        Hear("OnMRAIDBannerWillExpand", AdType::BANNER, AdProvider::ADMOB, l);
    }
    void OnAdWillPauseUserMusic() override { Hear("OnAdWillPauseUserMusic", AdType::BANNER, AdProvider::ADMOB, ""); }
    void OnMRAIDBannerWasClosed(const std::string& l) override {
        Hear("OnMRAIDBannerWasClosed", AdType::BANNER, AdProvider::ADMOB, l);
    }
    // Leaves no trace: neither heard nor count changes when this arrives.
    void OnAdSendTraking(uint32_t, const std::string&) override {}

    void Hear(const std::string& what, AdType t, AdProvider p, const std::string& l) {
        heard.push_back(what + "/" + std::to_string(static_cast<int>(t)) + "/" + std::to_string(static_cast<int>(p)) +
                        "/" + l);
        count++;
        // Runs last, so an event is recorded even when the hook throws. The exception leaves the
        // callback and lands in the manager's fan-out, which is what the failing listener relies
        // on.
        if (hook) hook();
    }

    std::vector<std::string> heard;
    // Atomic because the worker test has callbacks arriving on another thread. The heard list is a
    // plain vector, so that test reads only the counts.
    std::atomic<int> count{0};
    std::function<void()> hook;
};

class AdsFanOutTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Comes after the base set-up and before any test delivers a callback.
        OnlineLibsCBridge::Start();
    }
    // Schedules one callback and runs one update to bring it out; the tests check the result as
    // soon as this returns, so it relies on worker delivery being off. A failed assertion here
    // ends only this helper, and the calling test goes on.
    void Deliver(const nlohmann::json& callback) {
        ASSERT_TRUE(StandIn::Schedule(callback));
        OnlineLibsCBridge::OLCB_OnUpdate(1);
    }
};

}  // namespace

TEST_F(AdsFanOutTest, EveryCallbackReachesTheListenerWithItsArguments) {
    Listener listener;
    AdsManager::RegisterAdListener(&listener);
    AdsManager::RegisterAdListener(&listener);  // kept once
    const std::vector<std::pair<nlohmann::json, std::string>> cases = {
        {{{"callback", "OnAdLoaded"}, {"adType", 1}, {"adProvider", 2}, {"location", "menu"}}, "OnAdLoaded/1/2/menu"},
        {{{"callback", "OnAdView"}, {"adType", 3}, {"adProvider", 4}, {"location", "revive"}}, "OnAdView/3/4/revive"},
        {{{"callback", "OnAdError"}, {"adType", 3}, {"adProvider", 5}, {"errorCode", 9008}, {"location", "x"}},
         "OnAdError:9008/3/5/x"},
        {{{"callback", "OnAdClicked"}, {"adType", 0}, {"adProvider", 1}, {"location", "b"}}, "OnAdClicked/0/1/b"},
        {{{"callback", "OnAdFinished"}, {"adType", 3}, {"adProvider", 2}, {"location", "é"}}, "OnAdFinished/3/2/é"},
        {{{"callback", "OnAdRequest"}, {"adType", 1}, {"adProvider", 0}, {"location", "r"}}, "OnAdRequest/1/0/r"},
        {{{"callback", "OnAdChangeProvider"}, {"adType", 1}, {"adProvider", 3}, {"location", "c"}},
         "OnAdChangeProvider/1/3/c"},
        {{{"callback", "OnAdCheckAdAvailable"}, {"adType", 3}, {"status", 2}, {"location", "q"}},
         "OnAdCheckAdAvailable:2/3/0/q"},
        {{{"callback", "OnIncentivizedAdReward"},
          {"adType", 3},
          {"adProvider", 2},
          {"rewardDelivered", true},
          {"rewardAmount", -1},  // the library's int read back as unsigned
          {"rewardName", "medals"},
          {"location", "revive"}},
         "OnIncentivizedAdReward:1:4294967295:medals/3/2/revive"},
        {{{"callback", "OnAdInGameRedirectTo"}, {"adType", 1}, {"destination", "shop"}},
         "OnAdInGameRedirectTo/1/0/shop"},
        {{{"callback", "OnAdHasResumedUserMusic"}}, "OnAdHasResumedUserMusic/0/0/"},
        {{{"callback", "OnMRAIDBannerWillExpand"}, {"location", "m"}}, "OnMRAIDBannerWillExpand/0/0/m"},
        {{{"callback", "OnAdWillPauseUserMusic"}}, "OnAdWillPauseUserMusic/0/0/"},
        {{{"callback", "OnMRAIDBannerWasClosed"}, {"location", "m"}}, "OnMRAIDBannerWasClosed/0/0/m"},
    };
    for (const auto& [callback, expected] : cases) {
        // Emptied for each case, so comparing the whole list proves that exactly one callback
        // came. A listener registered twice would leave two lines.
        listener.heard.clear();
        Deliver(callback);
        EXPECT_EQ(listener.heard, std::vector<std::string>{expected}) << callback.dump();
    }
    // The manager holds a pointer to a listener on this stack frame, so it must be taken out
    // before the test returns.
    AdsManager::UnregisterAdListener(&listener);
}

TEST_F(AdsFanOutTest, OneFailingOrSelfRemovingListenerCutsOffNoOther) {
    Listener first, failing, leaving, last, added;
    failing.hook = [] { throw std::runtime_error("listener broke"); };
    // Changes the listener list while the manager is going through it: one entry removes itself,
    // one that has not had its turn is removed, and a new one is added.
    leaving.hook = [&] {
        AdsManager::UnregisterAdListener(&leaving);
        AdsManager::UnregisterAdListener(&last);  // removed mid fan-out: hears no more of this event
        AdsManager::RegisterAdListener(&added);   // added mid fan-out: hears the next one
    };
    // The order matters. The failing listener stands before others that must still be reached, and
    // the leaving one stands before last, so that last is removed ahead of its turn.
    for (Listener* l : {&first, &failing, &leaving, &last}) AdsManager::RegisterAdListener(l);

    Deliver({{"callback", "OnAdView"}, {"adType", 3}, {"adProvider", 2}, {"location", "revive"}});
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(failing.count, 1);
    EXPECT_EQ(leaving.count, 1);
    EXPECT_EQ(last.count, 0);
    EXPECT_EQ(added.count, 0);
    // The exception is caught for that listener alone and logged with the callback's name and its
    // message.
    EXPECT_TRUE(Logged("A listener failed on OnAdView: listener broke"));

    Deliver({{"callback", "OnAdFinished"}, {"adType", 3}, {"adProvider", 2}, {"location", "revive"}});
    EXPECT_EQ(first.count, 2);
    // A failure does not unregister a listener, so this one hears the second event and throws
    // again.
    EXPECT_EQ(failing.count, 2);
    EXPECT_EQ(leaving.count, 1);
    // Missed the event during which it was added and hears this one, so its count is 1 and not 2.
    EXPECT_EQ(added.count, 1);
    // The other two were removed by the hook. A count of 0 afterwards shows that no entry was kept
    // twice or left behind.
    for (Listener* l : {&first, &failing, &added}) AdsManager::UnregisterAdListener(l);
    EXPECT_EQ(AdsManager::ListenerCountForTests(), 0u);
}

TEST_F(AdsFanOutTest, WithNoListenerACallbackDoesNothing) {
    Deliver({{"callback", "OnAdLoaded"}, {"adType", 1}});
    // Unregistering null is accepted and leaves the empty list as it was.
    AdsManager::UnregisterAdListener(nullptr);
    EXPECT_EQ(AdsManager::ListenerCountForTests(), 0u);
}

// Run under the thread-sanitizer build (tests/README.md): the library delivers the ad callbacks from its own
// thread while the main thread adds and removes listeners.
TEST_F(AdsFanOutTest, WorkerThreadDeliveryRacesNothing) {
    StandIn::SetWorkerDelivery(true);
    Listener steady, churn;
    // Registered before the first event and kept to the end, so it must hear all 200.
    AdsManager::RegisterAdListener(&steady);
    constexpr int EVENTS = 200;
    for (int i = 0; i < EVENTS; ++i) {
        ASSERT_TRUE(StandIn::Schedule({{"callback", "OnAdLoaded"}, {"adType", 1}, {"location", "w"}}));
        OnlineLibsCBridge::OLCB_OnUpdate(1);
        // Odd rounds add the listener and even rounds remove it, while deliveries may be under
        // way. Round 0 removes one that was never added, and round 199 adds it, so it is still
        // registered after the loop.
        if (i % 2) AdsManager::RegisterAdListener(&churn);
        else AdsManager::UnregisterAdListener(&churn);
    }
    // Every delivery must be over before the counts are compared and before the listeners on this
    // stack frame go away.
    StandIn::WaitForDeliveries();
    StandIn::SetWorkerDelivery(false);
    EXPECT_EQ(steady.count, EVENTS);
    // How many events fall while it is registered depends on thread timing, so only the upper
    // limit of one per event can be checked.
    EXPECT_LE(churn.count, EVENTS);
    // Both listeners are still registered at this point, and the manager must not keep pointers to
    // them past the end of the test.
    AdsManager::ResetForTests();
}
