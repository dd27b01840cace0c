/*
 * Tests the small helpers under the online layer and the game loop: timers, handler lists,
 * scheduled jobs, HTTP completions, a queue shared by threads and the counted pause. Most of them
 * record work first and act on it in a later update or poll, so the tests make those calls by hand
 * and check the state between them. The job scheduler and the game's pause are static state, which
 * their tests reset before use. Where several threads take part, totals and end states are
 * checked, not the order of events.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Game.h"
#include "engine/platform/Http.h"
#include "framework/FrameworkFixture.h"
#include "online/framework/HandlerList.h"
#include "online/framework/JobScheduler.h"
#include "online/framework/LockedQueue.h"
#include "online/framework/Timer.h"

namespace gromble::test {
namespace {

TEST(TimerTest, EdgeOncePerExpiryAndPeriodChangesAtTheNextReset) {
    Timer timer(0.1f, true);
    EXPECT_TRUE(timer.JustDone()) << "made done: the first look sees the edge";
    // JustDone uses up the edge it reports, whereas IsDone stays true until a reset.
    EXPECT_FALSE(timer.JustDone());
    EXPECT_TRUE(timer.IsDone());
    timer.Update(0.05f);
    EXPECT_FALSE(timer.JustDone()) << "a done timer does not expire again by itself";

    timer.Reset();
    // The countdown already begun keeps its 0.1 s, so two updates of 0.05 s still end it; the 1 s
    // has to wait for the next Reset.
    timer.UpdateDelayTime(1.0f);
    timer.Update(0.05f);
    EXPECT_FALSE(timer.IsDone());
    timer.Update(0.05f);
    EXPECT_TRUE(timer.JustDone());
    EXPECT_EQ(timer.Remaining(), 0.0f) << "the overshoot is dropped";
    timer.Reset();
    timer.Update(0.5f);
    EXPECT_FALSE(timer.IsDone()) << "the new period of 1 s is in force after the reset";
    timer.ForceDone();
    EXPECT_TRUE(timer.JustDone());
}

// Each step registers (+) or unregisters (-) handler A, B or C, then the list is called once.
TEST(HandlerListTest, RegistrationOrderDoublesAndLatestRemoval) {
    struct Row {
        const char* steps;
        const char* calls;
    };
    // In "+A+B+A-A" the last A is removed and the first keeps its place, which gives AB and not
    // BA; one more -A then removes the first.
    const Row rows[] = {
        {"+A+B+C", "ABC"},
        {"+A+B+A", "ABA"},      // registered twice, called twice
        {"+A+B+A-A", "AB"},     // the latest registration goes
        {"+A+B+A-A-A", "B"},
        {"+B-A", "B"},          // unregistering a stranger does nothing
        {"+A+B+C-B+B", "ACB"},  // back at the end
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.steps);
        std::string calls;
        // Member handlers of three objects: the identity is the object and its method.
        struct Named {
            char name;
            std::string* out;
            void Call(int) { *out += name; }
        } a{'A', &calls}, b{'B', &calls}, c{'C', &calls};
        // Builds a new Handler at each call, so Unregister gets a different object from the one
        // registered and has to find it by target and method.
        auto handler = [&](char name) -> Handler<int> {
            Named* target = name == 'A' ? &a : name == 'B' ? &b : &c;
            return Handler<int>(target, &Named::Call);
        };
        HandlerList<int> list;
        // A step is two characters, sign and letter. The text must consist of whole pairs, or s
        // would jump past the terminator.
        for (const char* s = row.steps; *s; s += 2) {
            if (s[0] == '+')
                list.Register(handler(s[1]));
            else
                list.Unregister(handler(s[1]));
        }
        list.Invoke(0);
        EXPECT_EQ(calls, row.calls);
    }
}

TEST(HandlerListTest, AHandlerMayUnregisterItselfWhileTheListRuns) {
    HandlerList<> list;
    int first = 0, second = 0;
    const int keyA = 0, keyB = 0;
    // Handlers made from a lambda are identified by the address of their key. This one shares keyA
    // with the handler registered below, so unregistering it removes that one although the lambdas
    // differ.
    Handler<> a(&keyA, [&] { ++first; });
    list.Register(Handler<>(&keyA, [&] {
        ++first;
        list.Unregister(a);
    }));
    list.Register(Handler<>(&keyB, [&] { ++second; }));
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(first, 1);
    // Two calls from two runs: the removal during the first run did not make the list skip the
    // handler that follows.
    EXPECT_EQ(second, 2);
}

TEST(JobSchedulerTest, TimerAndDependencyJobsRunOnceAndNewJobsWaitForTheNextPoll) {
    JobScheduler::ResetForTests();
    std::vector<std::string> ran;
    bool ready = false;
    JobScheduler::AddJobs([&] { ran.push_back("timer"); }, 0.1f);
    JobScheduler::AddJobs([&] { ran.push_back("dependency"); }, [&] { return ready; });
    JobScheduler::AddJobs([&] { throw std::runtime_error("bad action"); }, 0.0f);
    JobScheduler::AddJobs(
        [&] {
            ran.push_back("outer");
            JobScheduler::AddJobs([&] { ran.push_back("inner"); }, 0.0f);
        },
        0.0f);

    // The 0.1 s timer is only half through and the dependency is not ready. The inner job, added
    // during this update, has to wait for the next one.
    JobScheduler::Update(0.05f);
    EXPECT_EQ(ran, std::vector<std::string>{"outer"}) << "a throwing action costs the others nothing";
    JobScheduler::Update(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "timer", "inner"}));
    ready = true;
    JobScheduler::Update(0.05f);
    // A second update with the condition still true shows that the dependency job ran once and was
    // then dropped.
    JobScheduler::Update(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "timer", "inner", "dependency"}));
    EXPECT_EQ(JobScheduler::Count(), 0);
}

TEST_F(FrameworkTest, HttpCompletionsInSendOrderAThrowingHandlerSkippedNewRequestsNextPoll) {
    server.SetReply(LoopbackServer::Reply::Answer(404, "Sun, 27 Dec 2026 14:00:00 GMT"));
    server.Hold(true);  // both requests arrive before either is answered
    std::vector<std::string> seen;
    HTTPUtils::HTTPResponse last;
    HTTPUtils::SendHttpGet(server.Url(), [&](const HTTPUtils::HTTPResponse&) {
        seen.push_back("first");
        throw std::runtime_error("handler failed");
    }, 10);
    // This handler sends a third request while completions are being delivered; its own completion
    // must not be part of the same poll.
    HTTPUtils::SendHttpPost(server.Url(), {{"name", "a b&c"}}, [&](const HTTPUtils::HTTPResponse& r) {
        seen.push_back("second");
        last = r;
        HTTPUtils::SendHttpGet(LoopbackServer::RefusedUrl(), [&](const HTTPUtils::HTTPResponse& r2) {
            seen.push_back("third");
            last = r2;
        }, 10);
    }, 10);
    WaitForRequests(2);
    server.Hold(false);
    // The server answers on threads of its own, in no set order: both transfers finish before the framework
    // polls, so that one poll meets both.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Moves the transfers along without running the framework's handlers, so seen stays empty
    // until the poll below. The deadline keeps a stuck transfer from hanging the test.
    while (engine::Http::PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        engine::Http::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    HTTPUtils::Update();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(last.isSuccess) << "an HTTP error status is still an answer";
    EXPECT_EQ(last.errorCode, 404);
    EXPECT_EQ(last.data, "ok");
    EXPECT_TRUE(last.HasReceiveTime());

    // The third handler holds references to seen and last, so it must have run before the test
    // returns. A refused connection brings an error text and no data, unlike the 404 above.
    Settle();
    EXPECT_EQ(seen.back(), "third");
    EXPECT_FALSE(last.isSuccess);
    EXPECT_FALSE(last.error.empty());
    EXPECT_TRUE(last.data.empty());
    EXPECT_FALSE(last.HasReceiveTime());
}

TEST(LockedQueueTest, ProducersOnOtherThreadsLoseNothing) {
    LockedQueue<int> queue;
    constexpr int PRODUCERS = 4, EACH = 2000;
    std::atomic<int> running{PRODUCERS};
    std::vector<std::thread> threads;
    for (int p = 0; p < PRODUCERS; ++p)
        threads.emplace_back([&, p] {
            // Producer p pushes the numbers from p * 2000 to p * 2000 + 1999, so each number from
            // 0 to 7999 enters the queue once.
            for (int i = 0; i < EACH; ++i) queue.Push(p * EACH + i);
            --running;
        });
    long long sum = 0;
    int count = 0;
    // The order of the two tests matters. A producer lowers running after its last push, so once 0
    // is read the queue size can only shrink; with the size read first, a late push could be
    // missed.
    while (running > 0 || queue.Size() > 0) {
        if (auto record = queue.TryPop()) {
            sum += *record;
            ++count;
        }
        for (int value : queue.DrainAll()) {
            sum += value;
            ++count;
        }
    }
    for (auto& t : threads) t.join();
    // N is 8000 and the expected sum 31996000. The count shows lost or doubled records, the sum
    // also altered ones.
    constexpr long long N = PRODUCERS * EACH;
    EXPECT_EQ(count, N);
    EXPECT_EQ(sum, N * (N - 1) / 2);
}

// Steps: P pause, U unpause, F one frame applying what is pending. Each row ends with the count, the pending
// action and the time scale.
TEST(GamePauseTest, CountedPauseLeavesOneActionForTheNextFrame) {
    using A = Game::PendingAction;
    struct Row {
        const char* steps;
        int count;
        A pending;
        float scale;
    };
    const Row rows[] = {
        {"P", 1, A::PAUSE, 1.0f},
        {"PF", 1, A::NONE, 0.0f},
        {"PP", 2, A::PAUSE, 1.0f},
        {"PU", 0, A::NONE, 1.0f},       // within one frame they cancel
        {"PFU", 0, A::RESUME, 0.0f},
        {"PFUF", 0, A::NONE, 0.5f},     // the scale before the pause comes back
        {"PFUP", 1, A::NONE, 0.0f},     // a pause cancels the pending resume
        {"PPFUF", 1, A::NONE, 0.0f},    // still held once
        {"UUP", 1, A::PAUSE, 1.0f},     // unpausing at 0 does nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.steps);
        Game::ResetForTests();
        // One row starts at 0.5 to show that a resume restores the saved scale and does not simply
        // set 1. The std::string makes this a comparison of text, not of pointers.
        Game::SetTimeScale(row.steps == std::string("PFUF") ? 0.5f : 1.0f);
        for (const char* s = row.steps; *s; ++s) {
            if (*s == 'P') Game::Pause();
            if (*s == 'U') Game::Unpause();
            if (*s == 'F') Game::ApplyPendingAction();
        }
        EXPECT_EQ(Game::GetPauseCount(), row.count);
        EXPECT_EQ(Game::GetPendingAction(), row.pending);
        EXPECT_EQ(Game::GetTimeScale(), row.scale);
    }
    Game::ResetForTests();
}

TEST(GamePauseTest, PairedPausesFromManyThreadsBalanceOut) {
    Game::ResetForTests();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 5000; ++i) {
                Game::Pause();
                Game::Unpause();
            }
        });
    for (int i = 0; i < 1000; ++i) Game::ApplyPendingAction();
    for (auto& t : threads) t.join();
    // The threads may finish after the last frame of the loop and leave a resume pending with the
    // scale at 0; this frame applies it.
    Game::ApplyPendingAction();
    EXPECT_EQ(Game::GetPauseCount(), 0);
    EXPECT_EQ(Game::GetPendingAction(), Game::PendingAction::NONE);
    EXPECT_EQ(Game::GetTimeScale(), 1.0f);
    Game::ResetForTests();
}

}  // namespace
}  // namespace gromble::test
