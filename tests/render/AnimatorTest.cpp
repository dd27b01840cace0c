#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "support/HeadlessHarness.h"

namespace gromble::test {
namespace {

using namespace engine;
using nlohmann::json;

// A behaviour that hears the clip events by name, and notes the frame each arrived in.
struct Listener : Behaviour {
    std::vector<std::pair<std::string, int>> heard;
    void Footstep(const AnimationEvent& event) { heard.push_back({"Footstep:" + event.stringParameter, Time::FrameCount()}); }
    void Finish() { heard.push_back({"Finish", Time::FrameCount()}); }
};
REGISTER_ANIMATION_EVENT(Listener, Footstep);
REGISTER_ANIMATION_EVENT(Listener, Finish);

// Clips at 60 frames a second line up with the headless frame: frame n of the run ends at n/60 s.
const char* RUN_CLIP = R"({"$type": "AnimationClip", "frameRate": 60, "frames": 30, "loop": true,
    "curves": [{"path": "Body", "property": "position.x", "keys": [[0, 0], [0.5, 1]]}],
    "events": [{"frame": 15, "function": "Footstep", "parameter": "left"}]})";
const char* JUMP_CLIP = R"({"$type": "AnimationClip", "frameRate": 60, "frames": 12, "loop": false,
    "sprites": [{"path": "Body", "keys": [[0, "Sprites/jump_0"], [0.1, "Sprites/jump_1"]]}],
    "events": [{"frame": 12, "function": "Finish"}]})";
const char* CONTROLLER = R"({"$type": "AnimatorController",
    "parameters": [{"name": "Jump", "type": "Trigger"}, {"name": "Speed", "type": "Float"},
                   {"name": "Grounded", "type": "Bool", "default": true}],
    "layers": [{"name": "Base", "defaultState": "Idle",
      "states": [{"name": "Idle"}, {"name": "Run", "clip": "Anim/Run"}, {"name": "Jump", "clip": "Anim/Jump"}],
      "transitions": [
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
        {"from": "Any", "to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]},
        {"from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1.0,
         "conditions": [{"parameter": "Grounded", "mode": "If"}]}]}]})";

// A rig's clip keys several parts, with the curves of one part in a row and then interleaved with others, one
// on the rig itself and one on a part the rig lacks; its controller tags the state on a second layer.
const char* WAVE_CLIP = R"({"$type": "AnimationClip", "frameRate": 60, "frames": 60, "loop": true,
    "curves": [{"path": "Body", "property": "position.x", "keys": [[0, 1], [1, 1]]},
               {"path": "Body", "property": "position.y", "keys": [[0, 2], [1, 2]]},
               {"path": "Body/Arm", "property": "rotation", "keys": [[0, 30], [1, 30]]},
               {"path": "Body", "property": "scale.x", "keys": [[0, 3], [1, 3]]},
               {"path": "", "property": "position.y", "keys": [[0, 4], [1, 4]]},
               {"path": "Tail", "property": "position.x", "keys": [[0, 9], [1, 9]]},
               {"path": "Body/Arm", "property": "position.x", "keys": [[0, 5], [1, 5]]},
               {"path": "Body/Arm", "property": "active", "keys": [[0, 1], [1, 1]]},
               {"path": "Body/Arm", "property": "position.y", "keys": [[0, 6], [1, 6]]},
               {"path": "Legs", "property": "rotation", "keys": [[0, 45], [1, 45]]}]})";
const char* RIG_CONTROLLER = R"({"$type": "AnimatorController", "parameters": [],
    "layers": [{"name": "Base", "defaultState": "Stand", "states": [{"name": "Stand"}]},
               {"name": "Upper", "defaultState": "Wave",
                "states": [{"name": "Wave", "clip": "Anim/Wave", "tag": "Greeting"}]}]})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = ResourceStore::InMemory();
        store->Put("Anim/Run.json", RUN_CLIP);
        store->Put("Anim/Jump.json", JUMP_CLIP);
        store->Put("Anim/Hero.json", CONTROLLER);
        store->Put("Anim/Wave.json", WAVE_CLIP);
        store->Put("Anim/Rig.json", RIG_CONTROLLER);
        Resources::UseStore(store);
        hero = SceneObject::Create("Hero");
        body = SceneObject::Create("Body", hero);
        body->AddComponent<SpriteRenderer>();
        listener = hero->AddComponent<Listener>();
        animator = hero->AddComponent<Animator>();
        animator->ReadFields(json{{"controller", "Anim/Hero"}});
    }
    void TearDown() override { Resources::ResetForTests(); }

    std::string State() const {
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        for (const char* name : {"Idle", "Run", "Jump"}) {
            if (info.IsName(name)) return name;
        }
        return "?";
    }

    HeadlessHarness harness;
    SceneObject* hero = nullptr;
    SceneObject* body = nullptr;
    Listener* listener = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersDriveTransitionsInTheFrameTheyAreSet) {
    harness.RunFrames(2);
    EXPECT_EQ(State(), "Idle");
    animator->SetFloat("Speed", 0.5f);
    harness.RunFrames(1);
    EXPECT_EQ(State(), "Run");
    // A state answers to its full path as well as its own name.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base.Run"));
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base.Idle"));
    // The trigger is used up by the transition it fires; the any-state jump then runs to its exit time.
    animator->SetTrigger("Jump");
    harness.RunFrames(1);
    EXPECT_EQ(State(), "Jump");
    EXPECT_FALSE(animator->Playback().GetTrigger("Jump"));
    harness.RunFrames(11);
    EXPECT_EQ(State(), "Jump");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-4f);
    harness.RunFrames(1);
    EXPECT_EQ(State(), "Idle");
    // Unknown parameters are refused, not created.
    EXPECT_FALSE(animator->SetBool("Nope", true));
    EXPECT_FALSE(animator->SetBool("Speed", true));
}

TEST_F(AnimatorTest, EventsFireOncePerPassAtTheirFrameAndReachComponentsByName) {
    animator->Play("Run", 0, 0.0f);
    harness.RunFrames(14);
    EXPECT_TRUE(listener->heard.empty());
    harness.RunFrames(1);  // frame 15 of the clip: 0.25 s
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(listener->heard[0], (std::pair<std::string, int>{"Footstep:left", 15}));
    // Two more passes of the loop: once each, 30 frames apart.
    harness.RunFrames(60);
    ASSERT_EQ(listener->heard.size(), 3u);
    EXPECT_EQ(listener->heard[1].second, 45);
    EXPECT_EQ(listener->heard[2].second, 75);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-3f);

    // A non-looping clip's end event fires once, and stays fired while the state holds its last pose.
    animator->SetBool("Grounded", false);
    animator->Play("Jump", 0, 0.0f);
    harness.RunFrames(30);
    EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), std::pair<std::string, int>{"Finish", 87}), 1);
}

TEST_F(AnimatorTest, ScaledAnimatorsStopWithTimeAndUnscaledOnesGoOn) {
    animator->Play("Run", 0, 0.0f);
    Time::SetTimeScale(0.0f);
    harness.RunFrames(30);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

    animator->updateMode = Animator::UpdateMode::UNSCALED_TIME;
    harness.RunFrames(15);
    EXPECT_EQ(listener->heard.size(), 1u);
    // Half speed at half time scale: a quarter of the pace, scaled.
    animator->updateMode = Animator::UpdateMode::NORMAL;
    Time::SetTimeScale(0.5f);
    animator->SetSpeed(0.5f);
    harness.RunFrames(60);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 0.5f, 1e-3f);
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, PlayStartsAtTheNextStepAndKeysMoveTheChildren) {
    harness.RunFrames(1);
    animator->Play("Run", 0, 0.0f);
    // Scripts that asked this frame still read the old state until the animator steps.
    EXPECT_EQ(State(), "Idle");
    harness.RunFrames(15);
    EXPECT_EQ(State(), "Run");
    EXPECT_NEAR(body->GetTransform().LocalPosition().x, 0.5f, 1e-4f);
    // Play without a time keeps a state that is already playing.
    animator->Play("Run");
    harness.RunFrames(1);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 16.0f / 30.0f, 1e-4f);
    // Sprite keys swap the child's sprite by path (missing pictures leave the shape drawn).
    animator->SetBool("Grounded", false);
    animator->Play(Animator::StringToHash("Jump"), 0, 0.0f);
    harness.RunFrames(1);
    EXPECT_EQ(State(), "Jump");
    EXPECT_FALSE(animator->Play("Nowhere"));
}

TEST_F(AnimatorTest, TemplateShortFormGivesStatesOnEveryLayerAndItsParameters) {
    auto* display = SceneObject::Create("Display")->AddComponent<Animator>();
    display->ReadFields(json::parse(R"({"layers": 2, "states": ["Idle", "CageLock"], "bools": ["Run", "Alert"],
                                        "triggers": ["Reset"], "updateMode": "UnscaledTime"})"));
    EXPECT_EQ(display->LayerCount(), 2);
    EXPECT_TRUE(display->HasState(1, Animator::StringToHash("CageLock")));
    EXPECT_TRUE(display->SetTrigger("Reset"));
    EXPECT_TRUE(display->SetBool("Alert", true));
    EXPECT_EQ(display->updateMode, Animator::UpdateMode::UNSCALED_TIME);
    // Layers run apart: one layer plays a state while the other stays in its default.
    display->Play("CageLock", 1, 0.0f);
    harness.RunFrames(30);
    EXPECT_TRUE(display->GetCurrentAnimatorStateInfo(1).IsName("CageLock"));
    EXPECT_TRUE(display->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(display->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeReportsTheNextStateUntilItEnds) {
    animator->Play("Run", 0, 0.0f);
    harness.RunFrames(30);  // a full pass: back at x = 0
    animator->CrossFade("Idle", 0.5f, 0);
    harness.RunFrames(1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Idle"));
    harness.RunFrames(30);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, EachCurveMovesItsOwnPartWhateverTheOrderOfTheParts) {
    SceneObject* rig = SceneObject::Create("Rig");
    SceneObject* rigBody = SceneObject::Create("Body", rig);
    SceneObject* arm = SceneObject::Create("Arm", rigBody);
    SceneObject* legs = SceneObject::Create("Legs", rig);
    arm->SetActive(false);
    auto* machine = rig->AddComponent<Animator>();
    machine->ReadFields(json{{"controller", "Anim/Rig"}});
    harness.RunFrames(2);

    EXPECT_FLOAT_EQ(rigBody->GetTransform().LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(rigBody->GetTransform().LocalPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(rigBody->GetTransform().LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(rig->GetTransform().LocalPosition().y, 4.0f);
    EXPECT_FLOAT_EQ(rig->GetTransform().LocalPosition().x, 0.0f) << "the missing part's key goes nowhere";
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().y, 6.0f);
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalRotation(), 30.0f);
    EXPECT_TRUE(arm->ActiveSelf());
    EXPECT_FLOAT_EQ(legs->GetTransform().LocalRotation(), 45.0f);
    EXPECT_FLOAT_EQ(legs->GetTransform().LocalPosition().x, 0.0f);

    // The state answers name and tag on the layer that holds it, and only there.
    const AnimatorStateInfo upper = machine->GetCurrentAnimatorStateInfo(1);
    EXPECT_TRUE(upper.IsName("Upper.Wave"));
    EXPECT_FALSE(upper.IsName("Base.Wave"));
    EXPECT_TRUE(upper.IsTag("Greeting"));
    EXPECT_FALSE(machine->GetCurrentAnimatorStateInfo(0).IsTag("Greeting"));
    EXPECT_TRUE(machine->GetCurrentAnimatorStateInfo(0).IsName("Base.Stand"));
}

}  // namespace
}  // namespace gromble::test

namespace {

// Animator hashes must match the standard CRC-32 that the tools writing state names use.
TEST(AnimatorHashTest, NamesHashAsStandardCrc32) {
    EXPECT_EQ(engine::Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
    EXPECT_EQ(engine::Animator::StringToHash(""), 0);
    EXPECT_NE(engine::Animator::StringToHash("Run"), engine::Animator::StringToHash("run"));
    EXPECT_EQ(engine::AnimatorController::PathToHash("Base Layer", "Run"), engine::Animator::StringToHash("Base Layer.Run"));
    EXPECT_EQ(engine::AnimatorController::PathToHash("", ""), engine::Animator::StringToHash("."));
}

}  // namespace
