#include <algorithm>
#include <thread>
#include <vector>

#include "framework/FrameworkFixture.h"

namespace gromble::test {
namespace {

using namespace std::chrono_literals;
using Status = SkerraWrapper::INTERNET_STATUS;

constexpr const char* SERVER_DATE = "Sun, 27 Dec 2026 14:00:00 GMT";  // an hour behind the fake device clock

// Gives the position of the first match, or -1 when the name is absent, so a call that was not
// made can be told from one made first, at 0.
ptrdiff_t IndexOf(const std::vector<std::string>& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : it - names.begin();
}

TEST_F(FrameworkTest, StartRegistersCallbacksThenStartsTheLibraryWithTheAndroidRecordAndTicksOnce) {
    Facade().Start();
    const std::vector<std::string> names = StandInControl::JournalNames();

    const ptrdiff_t music = IndexOf(names, "OLCB_RegisterUserMusicStatusChanged");
    const ptrdiff_t init = IndexOf(names, "OLCB_OnInit");
    const ptrdiff_t update = IndexOf(names, "OLCB_OnUpdate");
    // These are assertions that stop the test because a missing call gives -1, which would satisfy
    // the order check below. The update index needs no such guard: with init at 0 or more, an
    // update of -1 fails the comparison.
    ASSERT_GE(music, 0);
    ASSERT_GE(init, 0);
    EXPECT_LT(music, init);
    EXPECT_LT(init, update) << "the tick at the end of the start follows the library's start";
    EXPECT_EQ(CountCalls("OLCB_OnUpdate"), 1);
    // Holds because Start is used here without Settle, so no completion is polled between the
    // start-up tick and this check.
    EXPECT_EQ(CountCalls("OLCB_InitializeBridge"), 0) << "the bridge waits for a reachability answer";

    const nlohmann::json onInit = StandInControl::Calls("OLCB_OnInit").front();
    EXPECT_EQ(onInit["args"][1], GameConfig::Load("SkerraFramework/AndroidConfig").ToJson());
    EXPECT_EQ(Facade().GetSkerraConfig(), GameConfig::Load("SkerraFramework/AndroidConfig"));
    EXPECT_EQ(Facade().EnableLocalPushNotification, Facade().GetSkerraConfig().enableLocalPN);

    // Only the save library is usable before the bridge has started.
    EXPECT_TRUE(Facade().IsSaveGameInit());
    EXPECT_FALSE(Facade().IsOrrinInit());
    EXPECT_FALSE(Facade().IsOnlineFrameworkInit());
    EXPECT_FALSE(Facade().IsOnline());

    // Both timers start done: the gating and the periodic request leave in that first tick.
    WaitForRequests(2);
}

TEST_F(FrameworkTest, FirstSuccessInitialisesTheBridgeOnceEvenWithOverlappingRequests) {
    server.SetReply(LoopbackServer::Reply::Answer(200, SERVER_DATE));
    // Held requests reach the server and are counted but stay pending, which lets two gating
    // requests overlap: one from the start-up tick and one from the 100th tick after it. With the
    // periodic request that makes three.
    server.Hold(true);
    Facade().Start();
    Tick(100);  // a second gating request while the first is still unanswered
    WaitForRequests(3);
    EXPECT_FALSE(Facade().IsBridgeInitialized());

    server.Hold(false);
    // Releases and completes the three answers together, so both gating requests succeed in the
    // same poll and the second must not initialise the bridge again.
    Settle();
    EXPECT_TRUE(Facade().IsBridgeInitialized());
    EXPECT_EQ(CountCalls("OLCB_InitializeBridge"), 1);

    // The library reports its start-up in the next tick; status polling then runs every tick.
    int connectStatus = -1, connectCalls = 0;
    // Registered after the bridge is initialised but before the tick that reports the start-up, so
    // the notice is still ahead.
    Facade().RegisterConnectToFedCallback([&](int32_t status) {
        connectStatus = status;
        ++connectCalls;
    });
    TickSettled();
    EXPECT_TRUE(Facade().IsOrrinInit());
    EXPECT_TRUE(Facade().IsIapInit());
    EXPECT_TRUE(Facade().IsOnlineFrameworkInit());
    EXPECT_TRUE(Facade().IsCloudSaveGameInit()) << "polling sets the cloud flag the start-up leaves alone";
    EXPECT_EQ(connectCalls, 1);
    EXPECT_EQ(connectStatus, 0);
    TickSettled(10);
    EXPECT_EQ(connectCalls, 1);
    EXPECT_EQ(CountCalls("OLCB_InitializeBridge"), 1);
    // Eleven ticks have run since the bridge came up; the lower bound leaves room for the first
    // one, which delivers the start-up report.
    EXPECT_GE(CountCalls("OLCB_GetStatus"), 10);
    EXPECT_EQ(server.RequestCount(), 3) << "no gating requests once the bridge is up";
}

// Counts run from the start-up tick, which sends two requests. Gating requests follow at ticks
// 100, 200 and so on, so after 600 ticks there are 2 + 6 = 8, and tick 601 adds the periodic one
// for 9. The replies must fail throughout, since a success would bring the bridge up and end the
// gating requests.
TEST_F(FrameworkTest, GatingRequestEveryHundredTicksAndPeriodicEverySixHundredAndOne) {
    server.SetReply(LoopbackServer::Reply::Dropped());  // counted by the server, a transport error for the game
    StartSettled();
    EXPECT_EQ(server.RequestCount(), 2);
    TickSettled(99);
    EXPECT_EQ(server.RequestCount(), 2);
    TickSettled(1);
    EXPECT_EQ(server.RequestCount(), 3) << "5 s are 100 ticks";
    TickSettled(500);
    EXPECT_EQ(server.RequestCount(), 8);
    TickSettled(1);
    EXPECT_EQ(server.RequestCount(), 9) << "30 s counted in 0.05 s float steps take 601 ticks";
    EXPECT_FALSE(Facade().IsBridgeInitialized());
}

TEST_F(FrameworkTest, OfflineKeepsTheBridgeUninitialisedAndTheDeviceClock) {
    // Must precede the start, which is when the framework reads the endpoints record.
    UseReachabilityUrl(LoopbackServer::RefusedUrl());
    std::vector<Status> told;
    Facade().RegisterInternetStatusCallback({this, [&](Status s) { told.push_back(s); }});
    StartSettled();
    // Goes past tick 601, so the periodic request has failed a second time as well as the gating
    // ones.
    TickSettled(700);

    EXPECT_FALSE(Facade().IsBridgeInitialized());
    EXPECT_EQ(CountCalls("OLCB_InitializeBridge"), 0);
    EXPECT_FALSE(Facade().IsOnline());
    EXPECT_EQ(Facade().GetInternetStatus(), Status::DISCONNECTED);
    // Failures with no earlier success tell the handler nothing, although the status reads
    // DISCONNECTED. The notice needs a fall from CONNECTED, as the resume test shows.
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(Facade().IsSaveGameInit());
    EXPECT_FALSE(Facade().IsOrrinInit() || Facade().IsIapInit() || Facade().IsFacebookInit() ||
                 Facade().IsDravikInit() || Facade().IsTemborInit() || Facade().IsCloudSaveGameInit() ||
                 Facade().IsOnlineFrameworkInit());
    EXPECT_EQ(Facade().GetDateTimeNowSync(), engine::Clock::Now());
    // 700 ticks here plus the one made inside the start.
    EXPECT_EQ(CountCalls("OLCB_OnUpdate"), 701) << "the library is ticked whether online or not";
}

TEST_F(FrameworkTest, AnyHttpStatusIsReachableAndTheDateHeaderSetsTheServerClock) {
    // Each row answers the next periodic request; the offset is device time minus server time.
    struct Row {
        int status;
        std::optional<std::string> date;
        std::chrono::minutes offset;
    };
    // The fake device clock stands at 15:00, so a server date of 14:00 gives +60 minutes and 15:30
    // gives -30. The next three rows carry that -30 over, which is why it differs from zero: a
    // reset offset would show. The last row then proves that a good date still replaces it, even
    // with status 503.
    const std::vector<Row> rows{
        {200, "Sun, 27 Dec 2026 14:00:00 GMT", 60min},
        {404, "Sun, 27 Dec 2026 15:30:00 GMT", -30min},
        {500, std::nullopt, -30min},    // no date: the last good offset stays
        {200, "yesterday-ish", -30min},  // unreadable: likewise
        {200, "Mon, 06 Nov 2300 08:49:37 GMT", -30min},  // beyond what the clock holds: likewise
        {503, "Sun, 27 Dec 2026 15:00:00 GMT", 0min},
    };
    // The first row is answered by the requests of the start itself; later rows need a resume to
    // bring the periodic request forward instead of waiting 601 ticks.
    server.SetReply(LoopbackServer::Reply::Answer(rows[0].status, rows[0].date));
    StartSettled();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            server.SetReply(LoopbackServer::Reply::Answer(rows[i].status, rows[i].date));
            Facade().OnApplicationPause(true);
            Facade().OnApplicationPause(false);  // forces the periodic request at the next tick
            TickSettled();
        }
        SCOPED_TRACE(i);
        EXPECT_TRUE(Facade().IsOnline());
        EXPECT_EQ(Facade().GetOffsetServerTime(), rows[i].offset);
        // Exact equality works because the fake clock stands still between the two reads. For the
        // first row both sides are 14:00.
        EXPECT_EQ(Facade().GetDateTimeNowSync(), engine::Clock::Now() - rows[i].offset);
    }
}

TEST_F(FrameworkTest, ResumeGoesOfflineUntilTheNextRequestAnswers) {
    server.SetReply(LoopbackServer::Reply::Answer(200, SERVER_DATE));
    std::vector<Status> told;
    Facade().RegisterInternetStatusCallback({this, [&](Status s) { told.push_back(s); }});
    StartSettled();
    // Two requests were answered during the start, yet the handler hears a single CONNECTED.
    ASSERT_EQ(told, std::vector<Status>{Status::CONNECTED});
    ASSERT_TRUE(Facade().IsOnline());

    Facade().OnApplicationPause(true);
    Facade().OnApplicationPause(false);
    EXPECT_FALSE(Facade().IsOnline());
    EXPECT_EQ(Facade().GetInternetStatus(), Status::CONNECTING);
    EXPECT_EQ(told.size(), 1u) << "going to CONNECTING tells nobody";
    EXPECT_EQ(CountCalls("OLCB_OnPause"), 1);
    EXPECT_EQ(CountCalls("OLCB_OnResume"), 1);

    const int before = server.RequestCount();
    TickSettled();
    EXPECT_EQ(server.RequestCount(), before + 1) << "the periodic request leaves at the next tick";
    EXPECT_TRUE(Facade().IsOnline());
    // The second CONNECTED is told because the resume had moved the status to CONNECTING, so the
    // success is a change again.
    EXPECT_EQ(told, (std::vector<Status>{Status::CONNECTED, Status::CONNECTED}));

    // A resume whose request fails stays CONNECTING, silently; only a success moves it on.
    server.SetReply(LoopbackServer::Reply::Dropped());
    Facade().OnApplicationPause(true);
    Facade().OnApplicationPause(false);
    TickSettled();
    EXPECT_EQ(Facade().GetInternetStatus(), Status::CONNECTING);
    EXPECT_EQ(told.size(), 2u);

    // From CONNECTED a failure is an edge: DISCONNECTED is told.
    server.SetReply(LoopbackServer::Reply::Answer(200, SERVER_DATE));
    // A resume without a preceding pause also forces the request, bringing the status back to
    // CONNECTED for the failure that follows.
    Facade().OnApplicationPause(false);
    TickSettled();
    server.SetReply(LoopbackServer::Reply::Dropped());
    // The forced request restarted the 30 s count, so the next periodic request, and with it the
    // failure, comes on the 601st tick.
    TickSettled(601);
    EXPECT_EQ(told.back(), Status::DISCONNECTED);
    EXPECT_FALSE(Facade().IsOnline());
}

// A game handler registered before the start must find the facade already in the state it is told of.
TEST_F(FrameworkTest, HandlersHearAConnectionChangeOnlyOnceIsOnlineSaysSo) {
    server.SetReply(LoopbackServer::Reply::Answer(200, SERVER_DATE));
    std::vector<std::pair<Status, bool>> told;
    // Samples IsOnline inside the handler, since reading it after the tick could not show whether
    // the state changed before or after the notice.
    Facade().RegisterInternetStatusCallback({this, [&](Status s) { told.emplace_back(s, Facade().IsOnline()); }});
    StartSettled();
    server.SetReply(LoopbackServer::Reply::Dropped());
    TickSettled(601);
    EXPECT_EQ(told, (std::vector<std::pair<Status, bool>>{{Status::CONNECTED, true}, {Status::DISCONNECTED, false}}));
}

TEST_F(FrameworkTest, OneOffCheckChangesNeitherStatusNorOffset) {
    // Without a date the start leaves the offset at zero, so the 60 minutes that SERVER_DATE would
    // produce could come from nothing but the one-off check.
    server.SetReply(LoopbackServer::Reply::Answer(200, std::nullopt));
    StartSettled();
    server.SetReply(LoopbackServer::Reply::Answer(200, SERVER_DATE));
    bool answered = false, success = false;
    Facade().CheckInternetStatus([&](bool ok, SkerraWrapper::DateTime) {
        answered = true;
        success = ok;
    });
    // Settle polls completions without ticking, so no periodic request can pick up the dated reply
    // and change the offset itself.
    Settle();
    EXPECT_TRUE(answered && success);
    EXPECT_EQ(Facade().GetOffsetServerTime(), SkerraWrapper::TimeSpan::zero());
}

TEST_F(FrameworkTest, StartUpStatusDecidesWhoIsTold) {
    struct Row {
        const char* name;
        int failures;
        bool orrin;
        int connectCalls;
    };
    const Row rows[] = {
        {"every module up", 0, true, 1},
        {"store failed", 2, true, 1},
        {"account service failed", 1, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        PatchAndroidConfig({{"enableOnlinePN", true}});
        server.SetReply(LoopbackServer::Reply::Answer(200, SERVER_DATE));
        StandInControl::SetModuleFailures(row.failures);
        std::vector<int32_t> connect;
        Facade().RegisterConnectToFedCallback([&](int32_t status) { connect.push_back(status); });
        StartSettled();
        TickSettled(3);
        EXPECT_EQ(Facade().IsOrrinInit(), row.orrin);
        ASSERT_EQ(static_cast<int>(connect.size()), row.connectCalls);
        // Rows that expect no callback leave the list empty, and front() on an empty vector is
        // undefined.
        if (!connect.empty()) {
            EXPECT_EQ(connect.front(), 0) << "any start-up with the account service is usable";
        }
        EXPECT_EQ(CountCalls("OLCB_RegisterForPushNotifications"), row.connectCalls);
    }
}

TEST_F(FrameworkTest, PushRegistrationHappensOncePerInstall) {
    PatchAndroidConfig({{"enableOnlinePN", true}});
    // With online push enabled and start-up succeeding, this flag is what holds the registration
    // back; the same setup without it registers once in the start-up status test.
    engine::Prefs::SetInt("didOnlinePNRegister", 1);
    server.SetReply(LoopbackServer::Reply::Answer(200, SERVER_DATE));
    StartSettled();
    TickSettled(3);
    EXPECT_TRUE(Facade().IsOrrinInit());
    EXPECT_EQ(CountCalls("OLCB_RegisterForPushNotifications"), 0);
}

TEST_F(FrameworkTest, StartUpNoticeFromALibraryThreadIsActedOnInTheTick) {
    server.SetReply(LoopbackServer::Reply::Answer(200, SERVER_DATE));
    int connectCalls = 0;
    std::thread::id connectThread;
    Facade().RegisterConnectToFedCallback([&](int32_t) {
        ++connectCalls;
        connectThread = std::this_thread::get_id();
    });
    StartSettled();
    TickSettled(2);
    ASSERT_EQ(connectCalls, 1);

    // A second notice, this time from the library's worker thread while the main thread ticks.
    StandInControl::SetDeliveryThread(true);
    ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "InitDone"}, {"anyThread", true}}));
    // Clears the id left by the first notice, which would otherwise satisfy the thread check below
    // even if the second callback failed to record one.
    connectThread = {};
    Tick();
    StandInControl::WaitForDeliveries();
    // The worker has finished delivering by now, so these ticks on the main thread are where the
    // notice is acted on.
    Tick(2);
    EXPECT_EQ(connectCalls, 2);
    EXPECT_EQ(connectThread, std::this_thread::get_id());
    StandInControl::SetDeliveryThread(false);
}

TEST_F(FrameworkTest, UserMusicNoticesFromAWorkerThreadAreQueuedAndDrainedOnePerTick) {
    StandInControl::SetDeliveryThread(true);
    Facade().Start();
    constexpr int NOTICES = 200;
    // Alternates playing and not playing, so consecutive notices differ.
    for (int i = 0; i < NOTICES; ++i)
        ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "UserMusicStatusChanged"}, {"playing", i % 2 == 0}}));
    // The worker pushes while this thread ticks and pops.
    for (int i = 0; i < NOTICES + 50; ++i) Tick();
    StandInControl::WaitForDeliveries();
    // Even if the whole backlog were still queued after the wait, one notice per tick empties it
    // in these 200 ticks.
    for (int i = 0; i < NOTICES; ++i) Tick();
    EXPECT_EQ(StandInControl::PendingEvents(), 0);
    StandInControl::SetDeliveryThread(false);
}

}  // namespace
}  // namespace gromble::test
