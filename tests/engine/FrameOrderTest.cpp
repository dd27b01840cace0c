/*
 * Pins the order of the engine's frame phases and component callbacks by comparing logs of
 * strings. Each test makes a harness, then scene objects whose components append to a local
 * vector, then runs frames and compares the log with an expected list. In the first test an
 * observer writes phase names into the same vector, so the list also fixes which phase each
 * callback falls in. The matches are exact, so an added, lost or reordered callback fails a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/HeadlessHarness.h"
#include "TraceBehaviour.h"
#include "engine/scene/Engine.h"

using namespace engine;
using gromble::test::HeadlessHarness;
using gromble::test::TraceBehaviour;
using ::testing::ElementsAre;

namespace {

// The part before the first co_await runs inside StartRoutine, which is why "routine begins" is
// logged straight after A:Start and not in the routines phase.
Routine NextThenEndOfFrame(TraceBehaviour& self) {
    self.Note("routine begins");
    co_await NextFrame{};
    self.Note("routine after NextFrame");
    co_await EndOfFrame{};
    self.Note("routine after EndOfFrame");
    // Destroy does not tear the object down here: OnDisable and OnDestroy are logged after
    // "#Destroy", the phase that follows.
    self.Owner().Destroy();
}

}  // namespace

// Two frames: A exists before the first; A's first Update makes B, which wakes at once, starts in the next
// frame and then updates after A (creation order). A's routine resumes in its phases and destroys A at the end
// of the second frame, whose callbacks arrive in the destruction step.
TEST(FrameOrder, PhasesAndCallbacksOverTwoFramesWithAnObjectMadeMidFrame) {
    HeadlessHarness harness;
    std::vector<std::string> trace;
    // The "#" keeps phase names apart from callback lines, which have the form "name:callback".
    Engine::Instance().SetPhaseObserver([&](FramePhase p) { trace.push_back(std::string("#") + FramePhaseName(p)); });

    // Awake runs inside AddComponent, so "A:Awake" comes before the first phase; the hooks set
    // below are still in time, because Start and Update wait for a frame.
    auto* a = SceneObject::Create("A")->AddComponent<TraceBehaviour>(trace);
    a->onStart = [](TraceBehaviour& self) { self.StartRoutine(NextThenEndOfFrame(self)); };
    std::vector<std::string>* sink = &trace;
    a->onUpdate = [sink](TraceBehaviour& self) {
        // The lookup makes B once: in the second frame A's Update finds it. B is A's child, so
        // destroying A takes B along too.
        if (self.Owner().FindChild("B") == nullptr) SceneObject::Create("B", &self.Owner())->AddComponent<TraceBehaviour>(*sink);
    };

    harness.RunFrames(2);

    // In frame 1 B has woken but gets no LateUpdate or OnPostRender, since it has not started. At
    // the end both objects are disabled before either is destroyed.
    EXPECT_THAT(trace, ElementsAre(
        "A:Awake",
        // frame 1
        "#SceneLoads", "#Input", "#Start", "A:OnEnable", "A:Start", "A:routine begins",
        "#Update", "A:Update", "B:Awake",
        "#Routines", "#LateUpdate", "A:LateUpdate", "#Render", "A:OnPostRender", "#EndOfFrame", "#Destroy",
        // frame 2
        "#SceneLoads", "#Input", "#Start", "B:OnEnable", "B:Start",
        "#Update", "A:Update", "B:Update",
        "#Routines", "A:routine after NextFrame",
        "#LateUpdate", "A:LateUpdate", "B:LateUpdate",
        "#Render", "A:OnPostRender", "B:OnPostRender",
        "#EndOfFrame", "A:routine after EndOfFrame",
        "#Destroy", "A:OnDisable", "B:OnDisable", "A:OnDestroy", "B:OnDestroy"));
    EXPECT_EQ(SceneObject::Find("A"), nullptr);
}

TEST(FrameOrder, NewcomersAreAllEnabledBeforeAnyStarts) {
    HeadlessHarness harness;
    std::vector<std::string> trace;
    SceneObject::Create("A")->AddComponent<TraceBehaviour>(trace);
    SceneObject::Create("B")->AddComponent<TraceBehaviour>(trace);
    harness.RunFrames(1);
    // The frame goes on to log updates as well, so the first six entries alone are compared.
    EXPECT_THAT(std::vector<std::string>(trace.begin(), trace.begin() + 6),
                ElementsAre("A:Awake", "B:Awake", "A:OnEnable", "B:OnEnable", "A:Start", "B:Start"));
}

TEST(FrameOrder, ActivationAndEnablingDriveEnableDisable) {
    HeadlessHarness harness;
    std::vector<std::string> trace;
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent);
    // The object must be inactive before the behaviour is added, or AddComponent would wake it at
    // once.
    child->SetActive(false);
    auto* b = child->AddComponent<TraceBehaviour>(trace);
    harness.RunFrames(1);
    EXPECT_TRUE(trace.empty()) << "an inactive object's behaviour does not wake";

    child->SetActive(true);  // a dormant behaviour wakes and enables at once, and starts in the next frame
    EXPECT_THAT(trace, ElementsAre("C:Awake", "C:OnEnable"));
    harness.RunFrames(1);
    // The trace was not cleared, so the first two entries are those from SetActive and the frame
    // itself adds four.
    EXPECT_THAT(trace, ElementsAre("C:Awake", "C:OnEnable", "C:Start", "C:Update", "C:LateUpdate", "C:OnPostRender"));

    trace.clear();
    parent->SetActive(false);
    // C keeps its own active flag while its parent is off, so the two queries differ here.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    // Already disabled through the parent, the behaviour logs no second OnDisable; its own flag
    // then keeps it silent when the parent returns and through the frame.
    b->SetEnabled(false);
    parent->SetActive(true);  // active again, but the behaviour is disabled
    harness.RunFrames(1);
    b->SetEnabled(true);
    EXPECT_THAT(trace, ElementsAre("C:OnDisable", "C:OnEnable"));
}

TEST(FrameOrder, PauseAndQuitReachAwakeBehavioursOnActiveObjects) {
    HeadlessHarness harness;
    std::vector<std::string> trace;
    SceneObject::Create("On")->AddComponent<TraceBehaviour>(trace);
    SceneObject* off = SceneObject::Create("Off");
    off->AddComponent<TraceBehaviour>(trace);
    // This behaviour woke when it was added, so the inactive object is what keeps it from hearing
    // pause and quit.
    off->SetActive(false);
    harness.RunFrames(1);
    trace.clear();
    Engine::Instance().SendApplicationPause(true);
    Engine::Instance().SendApplicationPause(false);
    Engine::Instance().SendApplicationQuit();
    EXPECT_THAT(trace, ElementsAre("On:Pause", "On:Resume", "On:Quit"));
}

namespace {

// A plain component that keeps a list of its live peers, as a renderer registry would.
class Listed : public Component {
public:
    // Must be set before the component is attached, because OnLiveChanged writes through it and
    // can be called from within AddComponent.
    std::vector<std::string>* log = nullptr;
    void OnLiveChanged(bool live) override { log->push_back(Owner().Name() + (live ? ":live" : ":gone")); }
};

}  // namespace

TEST(FrameOrder, PlainComponentsHearWhenTheyComeAndGo) {
    HeadlessHarness harness;
    std::vector<std::string> log;
    SceneObject* parent = SceneObject::Create("P");
    // Builds the component by hand so that its log is set first, then moves ownership into the
    // scene object; the pointer returned is borrowed.
    auto attach = [&](SceneObject* o) {
        auto c = std::make_unique<Listed>();
        c->log = &log;
        return static_cast<Listed*>(o->AddComponent(std::move(c)));
    };
    Listed* listed = attach(parent);
    SceneObject* sleeper = SceneObject::Create("S", parent);
    sleeper->SetActive(false);
    attach(sleeper);
    listed->SetEnabled(false);
    listed->SetEnabled(true);
    parent->SetActive(false);
    parent->SetActive(true);
    sleeper->SetActive(true);
    // Destroy reports nothing by itself: the list checked next still ends with "S:live", and both
    // "gone" entries come with the following frame, parent first.
    parent->Destroy();
    EXPECT_THAT(log, ElementsAre("P:live", "P:gone", "P:live", "P:gone", "P:live", "S:live"));
    harness.RunFrames(1);
    EXPECT_THAT(std::vector<std::string>(log.end() - 2, log.end()), ElementsAre("P:gone", "S:gone"));
}
