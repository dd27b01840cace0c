// Starting, ticking, pausing and stopping the library through the bridge.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "StandInFixture.h"
#include "engine/platform/Files.h"
#include "engine/scene/Time.h"
#include "online/bridge/CRM.h"
#include "online/bridge/Orrin.h"

using online_test::OnlineTest;
using online_test::StandIn;

namespace {

// Counts bridge-init callbacks, so that a test can tell one start of the library from two. It
// outlives each test in the process, hence the reset in SetUp.
std::atomic<int> g_initDone{0};
void OnBridgeInit() { ++g_initDone; }
int32_t OnTriggerPointcut(int32_t, int32_t, const char*) { return 0; }
void OnCrmRefreshed() {}
void OnOrrinInit(int32_t, int32_t, const char*) {}
void OnListDatacenters(const char*) {}
void OnUserMusic(int32_t) {}

class BridgeLifecycleTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        g_initDone = 0;
        engine::Files::SetDataFolder(GROMBLE_DATA_DIR);
        OnlineLibsCBridge::SetApplicationDataPath("/tmp/gromble-test-data");
    }
    // What the framework hands the bridge before it starts it.
    void RegisterFrameworkCallbacks() {
        // The bridge holds these until Start: the library calls expected there begin with
        // OLCB_EnableConsoleLogs, so registering here does not reach the library. Start also
        // passes the datacenter callback on before the user-music one, the reverse of the order
        // here.
        OnlineLibsCBridge::RegisterBridgeInitCallback(&OnBridgeInit);
        OnlineLibsCBridge::RegisterTriggerPointcutCallback(&OnTriggerPointcut);
        OnlineLibsCBridge::RegisterCrmConfigRefreshedCallback(&OnCrmRefreshed);
        OnlineLibsCBridge::RegisterOrrinInitCallback(&OnOrrinInit);
        OnlineLibsCBridge::RegisterUserMusicStatusChangedCallback(&OnUserMusic);
        OnlineLibsCBridge::RegisterOrrinListDatacentersCallback(&OnListDatacenters);
    }
    // The engine's real time since start-up, as the frame sets it.
    static void SetNow(float seconds) { engine::Time::AdvanceFrame(0.0f, seconds); }
};

}  // namespace

TEST_F(BridgeLifecycleTest, StartRegistersEverythingThenStartsWithTheAndroidRecord) {
    RegisterFrameworkCallbacks();
    // The two platform records get different values so that the later checks on s_config and on
    // OLCB_OnInit can tell which one was used.
    OnlineLibsCBridge::androidConfig.qgi = "android-qgi";
    OnlineLibsCBridge::iOSConfig.qgi = "ios-qgi";
    OnlineLibsCBridge::Start();

    // The whole journal is compared, so a missing, extra, repeated or moved call fails. The asset
    // reader must be registered before OLCB_OnInit, which already fetches the script through it;
    // the data path and language follow. Tigger is the spelling the library exports.
    const std::vector<std::string> expected = {
        "OLCB_EnableConsoleLogs",
        "OLCB_RegisterTiggerPointcutCallback",
        "OLCB_RegisterConfigRefreshedCallback",
        "OLCB_RegisterOrrinInitCallback",
        "OLCB_RegisterOrrinListDatacentersCallback",
        "OLCB_RegisterUserMusicStatusChanged",
        "VXAds_Pravo_Set_Callback_LockOrientation",
        "VXAds_Pravo_Set_Callback_RestoreOrientation",
        "OLCB_AdsManager_Register_OnAdLoaded",
        "OLCB_AdsManager_Register_OnAdView",
        "OLCB_AdsManager_Register_OnAdError",
        "OLCB_AdsManager_Register_OnAdClicked",
        "OLCB_AdsManager_Register_OnAdFinished",
        "OLCB_AdsManager_Register_OnAdRequest",
        "OLCB_AdsManager_Register_OnAdChangeProvider",
        "OLCB_AdsManager_Register_OnAdCheckAdAvailable",
        "OLCB_AdsManager_Register_OnIncentivizedAdReward",
        "OLCB_AdsManager_Register_OnAdInGameRedirectTo",
        "OLCB_AdsManager_Register_OnAdHasResumedUserMusic",
        "OLCB_AdsManager_Register_OnMRAIDBannerWillExpand",
        "OLCB_AdsManager_Register_OnAdWillPauseUserMusic",
        "OLCB_AdsManager_Register_OnMRAIDBannerWasClosed",
        "OLCB_RegisterReadStreamingAssetCallback",
        "OLCB_OnInit",
        "OLCB_SetApplicationDataPath",
        "OLCB_VXAds_SetGameLanguage",
    };
    EXPECT_EQ(StandIn::Calls(), expected);

    // The framework never sets a log callback, nor (before its purchases start) the purchase one: warnings only.
    EXPECT_TRUE(Logged("Log callback not registered"));
    EXPECT_TRUE(Logged("Transaction completed callback not registered"));

    EXPECT_EQ(OnlineLibsCBridge::s_config.qgi, "android-qgi");
    // Last gives the most recent journal entry for a name. The bridge-init callback travels as the
    // first argument here, with no registration function of its own in the list above.
    const nlohmann::json init = StandIn::Last("OLCB_OnInit")["args"];
    EXPECT_EQ(init[0], "<callback>");
    EXPECT_EQ(init[1], OnlineLibsCBridge::androidConfig.ToJson());
    EXPECT_EQ(StandIn::Last("OLCB_SetApplicationDataPath")["args"][0], "/tmp/gromble-test-data");
    EXPECT_EQ(StandIn::Last("OLCB_VXAds_SetGameLanguage")["args"][0], "en");
}

TEST_F(BridgeLifecycleTest, TicksPassWholeMillisecondsOfRealTime) {
    RegisterFrameworkCallbacks();
    OnlineLibsCBridge::Start();

    struct Tick {
        float now;
        unsigned expectedMs;
    };
    // The first tick passes the whole time since start-up; the fraction of a millisecond is dropped, not carried;
    // a clock that goes back passes 0; a gap longer than 32 bits of milliseconds (a device asleep for 50 days)
    // passes the most they hold.
    const std::vector<Tick> ticks = {{2.5f, 2500}, {2.5499f, 49}, {2.5998f, 49}, {2.6f, 0},      {2.5f, 0},
                                     {2.75f, 250}, {6.0e6f, 4294967295u},       {6.000001e6f, 1000}};
    // Each row depends on the one before, as the bridge measures from its last reading. From 2.5
    // to 2.5499 is 49.9 ms, giving 49, and the next 49.9 ms gives 49 again; carrying the fraction
    // would make it 50. The step back to 2.5 becomes the new base, so 2.75 gives 250, not 150.
    // After 6.0e6 the base is the true reading, not the capped amount, so one more second gives
    // 1000.
    for (const Tick& t : ticks) {
        SetNow(t.now);
        OnlineLibsCBridge::Update(123.0f);  // the frame's own time is ignored
        EXPECT_EQ(StandIn::Last("OLCB_OnUpdate")["args"][0], t.expectedMs) << "at " << t.now;
    }
}

TEST_F(BridgeLifecycleTest, PauseResumeAndQuitReachTheLibraryInOrder) {
    OnlineLibsCBridge::OnApplicationPause(true);
    OnlineLibsCBridge::OnApplicationPause(false);
    // Quitting sends its own OLCB_OnPause before OLCB_OnDestroy, though the application was
    // resumed just before.
    OnlineLibsCBridge::OnApplicationQuit();
    EXPECT_EQ(StandIn::Calls(),
              (std::vector<std::string>{"OLCB_OnPause", "OLCB_OnResume", "OLCB_OnPause", "OLCB_OnDestroy"}));
}

TEST_F(BridgeLifecycleTest, TheLibraryStartsOnlyAfterInitializeBridgeAndReadsItsScript) {
    RegisterFrameworkCallbacks();
    OnlineLibsCBridge::Start();
    // The script in data/StreamingAssets was read through the bridge's file reader at OLCB_OnInit.
    EXPECT_EQ(OnlineLibsCBridge::OLCB_GetStatus(), static_cast<int32_t>(BridgeStatus::CREATED));

    // Ten seconds go by, far more than the script's delay of 100 ms, so the delay cannot be what
    // holds the start back.
    SetNow(10.0f);
    OnlineLibsCBridge::Update(0.05f);
    EXPECT_EQ(g_initDone, 0) << "OLCB_OnInit alone must not start the library";

    OnlineLibsCBridge::OLCB_InitializeBridge();
    OnlineLibsCBridge::OLCB_InitializeBridge();  // a second request starts nothing more
    // The delay runs from the request, made at 10.0: here 50 ms have passed, and at 10.11 about
    // 110 ms, enough for the start.
    SetNow(10.05f);
    OnlineLibsCBridge::Update(0.05f);
    EXPECT_EQ(g_initDone, 0) << "the script delays the start by 100 ms";
    SetNow(10.11f);
    OnlineLibsCBridge::Update(0.05f);
    EXPECT_EQ(g_initDone, 1);
    EXPECT_EQ(OnlineLibsCBridge::OLCB_GetStatus(), 0);
    // With no failure recorded the status is 0, and CheckBridgeFlag counts that as INITIALIZED.
    EXPECT_TRUE(OnlineLibsCBridge::CheckBridgeFlag(BridgeStatus::INITIALIZED));
    EXPECT_FALSE(OnlineLibsCBridge::CheckBridgeFlag(BridgeStatus::ORRIN_INIT_FAILED));

    // Failures are bits joined with OR, so several can be set at once and each is asked for
    // separately.
    StandIn::SetModuleFailures(static_cast<int>(BridgeStatus::ORRIN_INIT_FAILED) |
                               static_cast<int>(BridgeStatus::IAP_INIT_FAILED));
    EXPECT_TRUE(OnlineLibsCBridge::CheckBridgeFlag(BridgeStatus::ORRIN_INIT_FAILED));
    EXPECT_FALSE(OnlineLibsCBridge::CheckBridgeFlag(BridgeStatus::SOCIAL_INIT_FAILED));
}

TEST_F(BridgeLifecycleTest, NothingIsDeliveredAfterDestroy) {
    RegisterFrameworkCallbacks();
    OnlineLibsCBridge::Start();
    OnlineLibsCBridge::OLCB_InitializeBridge();
    OnlineLibsCBridge::OnApplicationQuit();
    // A start was requested and its delay is long past by now, but after quitting nothing is
    // delivered and nothing stays queued either.
    SetNow(60.0f);
    OnlineLibsCBridge::Update(0.05f);
    EXPECT_EQ(g_initDone, 0);
    EXPECT_EQ(StandIn::PendingEvents(), 0);
}

TEST_F(BridgeLifecycleTest, EventsScheduledDuringADeliveryWaitForTheNextUpdate) {
    // An answer that schedules another one (a callback calling straight back in) is not delivered in the same
    // update, even with no delay.
    static int orientationCalls;
    // Being static, the counter can be used in the lambda without a capture, as conversion to a
    // plain function pointer requires. It also keeps its value if the test is repeated, hence the
    // reset.
    orientationCalls = 0;
    VXAds::VXAds_Pravo_Set_Callback_LockOrientation([](int32_t) {
        ++orientationCalls;
        StandIn::Schedule({{"callback", "LockOrientation"}, {"value", 2}});
    });
    ASSERT_TRUE(StandIn::Schedule({{"callback", "LockOrientation"}, {"value", 1}}, 30));
    // The event is due after 30 ms: 29 falls one short, and the next 1 reaches it exactly. That
    // delivery schedules another event, which needs a further update, though one of 0 ms is
    // enough. Time is the sum of the ticks, 29 + 1 + 0.
    OnlineLibsCBridge::OLCB_OnUpdate(29);
    EXPECT_EQ(orientationCalls, 0);
    OnlineLibsCBridge::OLCB_OnUpdate(1);
    EXPECT_EQ(orientationCalls, 1);
    OnlineLibsCBridge::OLCB_OnUpdate(0);
    EXPECT_EQ(orientationCalls, 2);
    EXPECT_EQ(StandIn::Time(), 30u);
}
