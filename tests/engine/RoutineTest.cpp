/*
 * Checks how routines, which are coroutines owned by a behaviour, advance with the frames and end
 * with their owner. StartRoutine runs the body at once up to its first real wait; after that the
 * harness runs frames, and each frame resumes the routines whose wait is over. The coroutines
 * below write to a trace, so a test can compare the exact order of steps. The numbers in the
 * timing tests rest on frames of 1/60 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "ServiceFixtures.h"
#include "support/HeadlessHarness.h"
#include "engine/resources/AsyncOperation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"

using namespace engine;
using gromble::test::CapturedLog;
using gromble::test::HeadlessHarness;
using ::testing::ElementsAre;

namespace {

// Adds nothing to Behaviour; it is there to own routines and delayed calls.
class Host : public Behaviour {};

struct RoutineTest : ::testing::Test {
    // Declared first because members are built in order: the harness has to exist before the
    // object and its Host are created, and it is destroyed after them.
    HeadlessHarness harness;
    std::vector<std::string> trace;
    SceneObject* object = SceneObject::Create("Host");
    Host* host = object->AddComponent<Host>();
};

// Needs two frames after its start, so the number of entries tells how far it got: 1 when it was
// only started, 3 when it finished. The trace is held by reference and must outlive the routine.
Routine Steps(std::vector<std::string>& trace) {
    trace.push_back("1");
    co_await NextFrame{};
    trace.push_back("2");
    co_await NextFrame{};
    trace.push_back("3");
}

// Sets the flag only after the wait, so the same ending serves to compare scaled and real time.
Routine Timed(bool& done, float seconds, bool realtime) {
    if (realtime) {
        co_await WaitRealtime{seconds};
    } else {
        co_await WaitSeconds{seconds};
    }
    done = true;
}

Routine Child(std::vector<std::string>& trace) {
    trace.push_back("child starts");
    co_await NextFrame{};
    trace.push_back("child middle");
    co_await NextFrame{};
    trace.push_back("child ends");
}

// Awaits two children in a row to show that no frame is lost between the end of one and the start
// of the next.
Routine Parent(std::vector<std::string>& trace) {
    trace.push_back("parent starts");
    co_await Child(trace);
    trace.push_back("parent goes on");
    co_await Child(trace);
    trace.push_back("parent ends");
}

// Never waits; the co_return is what makes it a coroutine at all. Awaiting it must not cost the
// parent a frame.
Routine Immediate(std::vector<std::string>& trace) {
    trace.push_back("immediate child");
    co_return;
}

Routine ParentOfImmediate(std::vector<std::string>& trace) {
    co_await Immediate(trace);
    trace.push_back("parent after immediate");
}

// A routine whose frame reads its behaviour as it goes, as a local holding a member of it would.
class Keeper : public Behaviour {
public:
    // Has to be set before the behaviour can be destroyed, since the destructor writes through it,
    // and the vector must outlive the behaviour.
    std::vector<std::string>* log = nullptr;
    std::string name = "keeper";
    ~Keeper() override { log->push_back(name + " freed"); }

    // Loops for ever, so the guard is destroyed only when the frame itself is freed. Its
    // destructor reads the behaviour's log and name, which is valid only while the behaviour is
    // still alive.
    Routine Hold() {
        struct Guard {
            Keeper* keeper;
            ~Guard() { keeper->log->push_back("frame of " + keeper->name + " freed"); }
        } guard{this};
        while (true) co_await NextFrame{};
    }
};

// Destroys another object as it goes.
class Cascade : public Behaviour {
public:
    Ref<SceneObject> next;
    void OnDestroy() override {
        // The target may already be gone, in which case the Ref gives null and there is nothing to
        // destroy.
        if (SceneObject* o = next.Get()) o->Destroy();
    }
};

// The last entry is reached only if the wait ends normally, so its absence from the trace shows
// that the exception ended the routine at the wait.
Routine WaitOn(std::function<bool()> predicate, bool whileWait, std::vector<std::string>& trace) {
    trace.push_back("waits");
    if (whileWait) {
        co_await WaitWhile{std::move(predicate)};
    } else {
        co_await WaitUntil{std::move(predicate)};
    }
    trace.push_back("never");
}

Routine ParentOfWait(std::function<bool()> predicate, bool whileWait, std::vector<std::string>& trace) {
    co_await WaitOn(std::move(predicate), whileWait, trace);
    trace.push_back("parent goes on");
}

}  // namespace

// However a behaviour goes, the frames of its routines go first: they may still refer to it.
TEST_F(RoutineTest, ARoutineFrameIsFreedBeforeItsBehaviour) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& keeper)> act;
    };
    SceneManager& scenes = SceneManager::Instance();
    const Case cases[] = {
        {"object destroyed", [](SceneObject& o) { o.Destroy(); }},
        {"behaviour destroyed alone", [](SceneObject& o) { o.GetComponent<Keeper>()->Destroy(); }},
        {"destroyed from another object's OnDestroy",
         [](SceneObject& o) {
             // Destroying "First" destroys the keeper's object from inside OnDestroy, so one
             // destruction starts in the middle of another.
             SceneObject* first = SceneObject::Create("First");
             first->AddComponent<Cascade>()->next = &o;
             first->Destroy();
         }},
        {"scene replaced", [&scenes](SceneObject&) { scenes.LoadScene("other"); }},
    };
    scenes.RegisterBuilder("other", [](Scene&) { SceneObject::Create("Other"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        SceneObject* object = SceneObject::Create("Keeper");
        Keeper* keeper = object->AddComponent<Keeper>();
        keeper->log = &log;
        ASSERT_TRUE(keeper->StartRoutine(keeper->Hold()));
        // Lets the routine be resumed at least once, so that it is stopped in the middle of its
        // loop.
        harness.RunFrames(1);
        c.act(*object);
        harness.RunFrames(2);
        // The frame has to come first: in the other order the guard would read a behaviour that no
        // longer exists.
        EXPECT_THAT(log, ElementsAre("frame of keeper freed", "keeper freed"));
    }
}

// A predicate that throws ends the routine that waits on it, as an exception in a routine's body does; a
// routine waiting for that one goes on, and so does the frame.
TEST_F(RoutineTest, APredicateThatThrowsEndsItsRoutineAndTheFrameGoesOn) {
    struct Case {
        const char* name;
        bool whileWait;
        bool nested;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"WaitUntil", false, false, {"waits"}},
        {"WaitWhile", true, false, {"waits"}},
        {"WaitUntil inside another routine", false, true, {"waits", "parent goes on"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> waiting, steps;
        bool fail = false;
        auto predicate = [&fail, whileWait = c.whileWait] {
            if (fail) throw std::runtime_error("the predicate broke");
            // Keeps both kinds of wait waiting: WaitWhile goes on while this is true, WaitUntil
            // while it is false. The routine can therefore leave its wait only through the
            // exception.
            return whileWait;
        };
        const RoutineHandle handle = host->StartRoutine(c.nested ? ParentOfWait(predicate, c.whileWait, waiting)
                                                                 : WaitOn(predicate, c.whileWait, waiting));
        host->StartRoutine(Steps(steps));
        CapturedLog log;
        harness.RunFrames(1);
        fail = true;
        EXPECT_NO_THROW(harness.RunFrames(3));
        EXPECT_EQ(waiting, c.expected);
        EXPECT_FALSE(host->IsRoutineRunning(handle));
        // Steps needs two frames and four have run, so it has all three entries unless the
        // exception disturbed the frame.
        EXPECT_EQ(steps.size(), 3u) << "other routines go on";
        EXPECT_TRUE(log.HasLineWith({"[Routine]", "the predicate broke"}));
    }
}

TEST_F(RoutineTest, StartingRunsInlineUpToTheFirstWaitThenOncePerFrame) {
    RoutineHandle handle = host->StartRoutine(Steps(trace));
    EXPECT_THAT(trace, ElementsAre("1"));
    EXPECT_TRUE(host->IsRoutineRunning(handle));
    harness.RunFrames(1);
    EXPECT_THAT(trace, ElementsAre("1", "2"));
    harness.RunFrames(1);
    EXPECT_THAT(trace, ElementsAre("1", "2", "3"));
    EXPECT_FALSE(host->IsRoutineRunning(handle));
    // A finished routine is also removed from the engine's count, not just marked as ended.
    EXPECT_EQ(Engine::Instance().RoutineCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStallAtTimeScaleZeroWhileRealtimeWaitsGoOn) {
    bool scaledDone = false;
    bool realDone = false;
    Time::SetTimeScale(0.0f);
    host->StartRoutine(Timed(scaledDone, 0.1f, false));
    host->StartRoutine(Timed(realDone, 0.1f, true));
    // Long enough for the real-time wait of 0.1 s, while at time scale 0 the scaled wait makes no
    // progress at all.
    harness.RunFrames(30);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    Time::SetTimeScale(1.0f);
    // Five frames of 1/60 s are about 0.083 s, just short of 0.1 s; the sixth reaches it.
    harness.RunFrames(5);
    EXPECT_FALSE(scaledDone) << "0.1 s of scaled time is six frames";
    harness.RunFrames(1);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeItsParentGoesOn) {
    host->StartRoutine(Parent(trace));
    EXPECT_THAT(trace, ElementsAre("parent starts", "child starts"));
    // The first frame gives "child middle". The second ends the child, resumes the parent and
    // starts the next child, all within that frame.
    harness.RunFrames(2);
    EXPECT_THAT(trace, ElementsAre("parent starts", "child starts", "child middle", "child ends", "parent goes on",
                                   "child starts"));
    harness.RunFrames(2);
    EXPECT_EQ(trace.back(), "parent ends");

    trace.clear();
    host->StartRoutine(ParentOfImmediate(trace));
    EXPECT_THAT(trace, ElementsAre("immediate child", "parent after immediate"));
}

TEST_F(RoutineTest, PredicateWaitsAndOperationsResumeInTheRoutinePhase) {
    bool flag = false;
    auto operation = std::make_shared<AsyncOperation>();
    // State comes in as parameters, which live in the routine's frame; captures would be lost with
    // the temporary lambda.
    host->StartRoutine([](bool& flag, std::shared_ptr<AsyncOperation> op, std::vector<std::string>& trace) -> Routine {
        co_await WaitUntil{[&] { return flag; }};
        trace.push_back("until");
        co_await WaitWhile{[&] { return flag; }};
        trace.push_back("while");
        co_await op;
        trace.push_back("operation");
    }(flag, operation, trace));
    harness.RunFrames(3);
    EXPECT_TRUE(trace.empty());
    flag = true;
    // The first wait ends, but the flag is still true, so WaitWhile holds the routine and "while"
    // does not appear yet.
    harness.RunFrames(2);
    EXPECT_THAT(trace, ElementsAre("until"));
    flag = false;
    harness.RunFrames(2);
    EXPECT_THAT(trace, ElementsAre("until", "while"));
    operation->Complete();
    harness.RunFrames(1);
    EXPECT_THAT(trace, ElementsAre("until", "while", "operation"));
}

// Deactivating or destroying the owner's object stops its routines; disabling the behaviour does not.
TEST_F(RoutineTest, RoutinesStopWithTheirObject) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&, Host&)> act;
        bool keepsRunning;
    };
    const Case cases[] = {
        {"made inactive", [](SceneObject& o, Host&) { o.SetActive(false); }, false},
        {"parent made inactive", [](SceneObject& o, Host&) { o.Parent()->SetActive(false); }, false},
        {"destroyed", [](SceneObject& o, Host&) { o.Destroy(); }, false},
        {"behaviour disabled", [](SceneObject&, Host& h) { h.SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* parent = SceneObject::Create("Parent");
        SceneObject* child = SceneObject::Create("Child", parent);
        // A Ref and not a plain pointer, because the "destroyed" case removes the behaviour; the
        // check further down then sees an empty Ref and skips it.
        Ref<Host> owner = child->AddComponent<Host>();
        std::vector<std::string> steps;
        RoutineHandle handle = owner->StartRoutine(Steps(steps));
        c.act(*child, *owner);
        harness.RunFrames(3);
        // One entry is what StartRoutine itself ran before the case acted; three mean that the
        // routine ran to its end.
        EXPECT_EQ(steps.size(), c.keepsRunning ? 3u : 1u);
        if (owner) {
            // Holds for the disabled behaviour too, because its routine has finished within the
            // three frames.
            EXPECT_FALSE(owner->IsRoutineRunning(handle));
        }
        parent->Destroy();
        harness.RunFrames(1);
    }
    // An inactive object cannot start one at all.
    object->SetActive(false);
    // The handle converts to false, and the empty trace shows that the body was not even entered.
    EXPECT_FALSE(host->StartRoutine(Steps(trace)));
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, DelayedCallsFireInScaledTimeAndCanBeCancelled) {
    int once = 0;
    int repeated = 0;
    int cancelled = 0;
    host->Invoke("once", [&] { ++once; }, 0.05f);
    host->InvokeRepeating("repeat", [&] { ++repeated; }, 0.0f, 0.1f);
    host->Invoke("cancelled", [&] { ++cancelled; }, 0.05f);
    host->CancelInvoke("cancelled");
    EXPECT_TRUE(host->IsInvoking("once"));
    EXPECT_FALSE(host->IsInvoking("cancelled"));
    // Two frames are about 0.033 s, still short of the 0.05 s delay.
    harness.RunFrames(2);
    EXPECT_EQ(once, 0);
    harness.RunFrames(1);  // 0.05 s reached in the third frame
    EXPECT_EQ(once, 1);
    harness.RunFrames(57);  // one second in all: the repeating call fired at 1/60 s and every 0.1 s after
    EXPECT_EQ(once, 1);
    // The calls come at 1/60 s plus 0, 0.1 and so on up to 0.9 s, which makes ten; the eleventh
    // would fall just after one second.
    EXPECT_EQ(repeated, 10);
    EXPECT_EQ(cancelled, 0);
    // Without a name it cancels all pending calls of the behaviour. The 12 frames that follow are
    // 0.2 s, time enough for two more repeats if the call were still active.
    host->CancelInvoke();
    harness.RunFrames(12);
    EXPECT_EQ(repeated, 10);
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(RoutineTest, AResourceLoadCanBeAwaited) {
    harness.Resources().Put("Notes/hello.txt", "hi");
    std::string text;
    host->StartRoutine([](std::string& text) -> Routine {
        auto request = Resources::LoadAsync<TextAsset>("Notes/hello");
        co_await request;
        if (auto asset = request->Asset<TextAsset>()) text = asset->text;
    }(text));
    EXPECT_TRUE(text.empty()) << "a load never completes inside the call that starts it";
    // Runs at most five frames and fails if the text has not arrived by then, so a load that never
    // completes cannot hang the test.
    EXPECT_TRUE(harness.RunUntil([&] { return !text.empty(); }, 5));
    EXPECT_EQ(text, "hi");
}
