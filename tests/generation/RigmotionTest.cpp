/*
 * Drives RigmotionWrapper and the Armature it loads, one counted frame at a time. The fixture puts
 * a small rig, its controller and one clip into the harness's resources. A test then loads the rig
 * through the wrapper, starts a clip, runs frames and compares the events that Listen gathered in
 * a shared list. Listeners go on after Load and before the clip starts, so that no pass goes
 * unheard. The last test uses a harness of its own over the data folder instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "generation/RigmotionWrapper.h"
#include "generation/TestRigmotion.h"
#include "support/CapturedLog.h"
#include "support/HeadlessHarness.h"
#include "support/TestPaths.h"

using ::testing::ElementsAre;

namespace {

// A two-state rig whose "Step" clip lasts half a second (30 frames of the headless clock), its animator on a
// child node named "Armature".
constexpr const char* RIG = R"({"$type": "Template", "root": {"name": "Rig", "position": [4, 5, 0], "children": [
    {"name": "Armature",
     "components": [{"type": "Animator", "controller": "Rigs/StepController"}],
     "children": [{"name": "Foot", "components": [{"type": "SpriteRenderer", "shape": "Rect"}]},
                  {"name": "Hand", "components": [{"type": "SpriteRenderer", "shape": "Circle"}]}]}]}})";
constexpr const char* CONTROLLER = R"({"$type": "AnimatorController", "layers": [{"name": "Base",
    "states": [{"name": "Idle"}, {"name": "Step", "clip": "Rigs/Step"}]}]})";
// The curve's path starts at the animator's node, so it is "Foot" here but "Armature/Foot" from
// the rig's root. Over one pass the foot's x goes from 0 to 1, which makes the end of a pass
// readable from its position.
constexpr const char* STEP = R"({"$type": "AnimationClip", "frameRate": 60, "frames": 30, "loop": true,
    "curves": [{"path": "Foot", "property": "position.x", "keys": [[0, 0], [0.5, 1]]}]})";

class RigmotionTest : public ::testing::Test {
protected:
    // The keys carry ".json", while the controller, the clip reference and the tests' Load calls
    // name the same resources without it.
    void SetUp() override {
        harness.Resources().Put("Rigs/Rig.json", RIG);
        harness.Resources().Put("Rigs/StepController.json", CONTROLLER);
        harness.Resources().Put("Rigs/Step.json", STEP);
    }

    // The events heard, as "type:state:plays".
    void Listen(RigmotionWrapper& wrapper, std::string_view type) {
        // The callback holds the fixture by pointer; each test's wrapper is a local of the test
        // body and so is gone before the fixture.
        wrapper.AddEventListener(type, [this](const Armature::Event& e) {
            heard.push_back(e.type + ":" + e.animationName + ":" + std::to_string(e.playsDone));
        });
    }

    gromble::test::HeadlessHarness harness;
    std::vector<std::string> heard;
};

// Nothing has been loaded, so each call has no armature to act on. The parent must still be
// childless after two frames, which also catches an object that would be attached late.
TEST_F(RigmotionTest, WithoutAnArmatureEveryCallDoesNothing) {
    RigmotionWrapper wrapper;
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    wrapper.SetParent(parent);
    wrapper.SetScale(2, 3);
    wrapper.SetAnim("Step", 1);
    wrapper.SetLayer("UI");
    wrapper.FadeIn("Step", 0.2f);
    Listen(wrapper, Armature::LOOP_COMPLETE);
    harness.RunFrames(2);
    EXPECT_EQ(wrapper.GetArmatureComponent(), nullptr);
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(RigmotionTest, LoadBuildsTheNamedArmatureAtTheOriginAndReplacesTheOldOne) {
    // The picture is 4 pixels wide so that the width read back below tells that this atlas was
    // used.
    harness.Resources().Put("Rigs/Atlas.png", engine::Texture::Solid(4, 4, engine::Color::White())->EncodePng());
    RigmotionWrapper wrapper;
    ASSERT_TRUE(wrapper.Load("Rigs/Rig", "Rigs/Atlas", "Armature"));
    Armature* first = wrapper.GetArmatureComponent();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->Atlas(), nullptr);
    EXPECT_EQ(first->Atlas()->Width(), 4);
    EXPECT_EQ(first->Owner().Name(), "Rig");
    // The third argument of Load names the node that holds the animator, while the armature itself
    // sits on the template's root, "Rig".
    EXPECT_EQ(first->GetAnimator(), first->Owner().FindChild("Armature")->GetComponent<engine::Animator>());
    // The template places its root at (4, 5, 0), so zero here shows that Load moved it.
    EXPECT_EQ(first->Owner().GetTransform().LocalPosition(), (engine::Vector3{0, 0, 0}));

    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    wrapper.SetParent(parent);
    wrapper.SetScale(2, 3);
    wrapper.SetLayer("Characters");
    EXPECT_EQ(first->Owner().Parent(), parent);
    // The parent stands at x 10. Keeping the world position would have given a local x of -10, so
    // zero means the rig moved along with its new parent.
    EXPECT_EQ(first->Owner().GetTransform().LocalPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(first->Owner().GetTransform().LocalScale(), (engine::Vector3{2, 3, 1}));
    for (auto* renderer : first->Owner().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        EXPECT_EQ(renderer->SortingLayerName(), "Characters");
    }

    // The reference turns false once its object is destroyed; a frame runs after the second Load
    // before that is checked.
    const engine::Ref<Armature> old = first;
    ASSERT_TRUE(wrapper.Load("Rigs/Rig", "", "Armature"));
    harness.RunFrames(1);
    EXPECT_FALSE(old);
    EXPECT_NE(wrapper.GetArmatureComponent(), nullptr);

    gromble::test::CapturedLog log;
    // A failed Load leaves the wrapper without an armature, even though the one from the Load
    // before was good.
    EXPECT_FALSE(wrapper.Load("Rigs/Rig", "", "NoSuchNode"));
    EXPECT_FALSE(wrapper.Load("Rigs/Missing", "", "Armature"));
    EXPECT_EQ(wrapper.GetArmatureComponent(), nullptr);
    EXPECT_TRUE(log.HasLineWith({"Rigs/Rig has no armature NoSuchNode"}));
}

TEST_F(RigmotionTest, CountedPlaysEndEachPassThenStopOnTheLastPose) {
    RigmotionWrapper wrapper;
    ASSERT_TRUE(wrapper.Load("Rigs/Rig", "", "Armature"));
    Listen(wrapper, Armature::LOOP_COMPLETE);
    Listen(wrapper, Armature::COMPLETE);
    wrapper.SetAnim("Step", 2);
    // A pass takes 30 frames, so 29 must stay silent and the next one must bring the event.
    harness.RunFrames(29);
    EXPECT_TRUE(heard.empty());
    harness.RunFrames(1);
    EXPECT_THAT(heard, ElementsAre("loopComplete:Step:1"));
    // The second pass needs only 30 of these frames; the other 30 would expose a third.
    harness.RunFrames(60);
    // The last pass reports its own end first and then the end of the whole play, both with the
    // count 2.
    EXPECT_THAT(heard, ElementsAre("loopComplete:Step:1", "loopComplete:Step:2", "complete:Step:2"));
    Armature* armature = wrapper.GetArmatureComponent();
    EXPECT_TRUE(armature->IsComplete());
    // The foot stays where the second pass ended, not back at the start of a third.
    const engine::SceneObject* foot = armature->Owner().FindChild("Armature/Foot");
    EXPECT_NEAR(foot->GetTransform().LocalPosition().x, 1.0f, 1e-3f);

    // Endless repetition: a pass ends every half second for as long as it plays.
    heard.clear();
    // Zero plays without end, and setting the clip again restarts the count: 150 frames of 30 each
    // give five events, the last numbered 5.
    wrapper.SetAnim("Step", 0);
    harness.RunFrames(150);
    EXPECT_EQ(heard.size(), 5u);
    EXPECT_EQ(heard.back(), "loopComplete:Step:5");
}

TEST_F(RigmotionTest, AFadeInCountsItsPassesFromWhenItBegins) {
    RigmotionWrapper wrapper;
    ASSERT_TRUE(wrapper.Load("Rigs/Rig", "", "Armature"));
    Listen(wrapper, Armature::COMPLETE);
    // The fade lasts 15 frames. Counted from its end, the single pass would finish at frame 45;
    // counted from its start, it finishes at 30.
    wrapper.FadeIn("Step", 0.25f, 1);
    harness.RunFrames(29);
    EXPECT_TRUE(heard.empty());
    harness.RunFrames(1);
    EXPECT_THAT(heard, ElementsAre("complete:Step:1"));
}

// The shipped test character runs under the behaviour's object without end; its listener only looks for "walk".
TEST(TestRigmotionTest, RunsTheTestCharacterWithoutEnd) {
    gromble::test::HeadlessHarness harness;
    harness.UseResourceFolder(gromble::test::DataDir());
    gromble::test::CapturedLog log;
    engine::SceneObject* stage = engine::SceneObject::Create("Stage");
    auto* test = stage->AddComponent<TestRigmotion>();
    // The behaviour gets one frame to build its animator before the test reads it.
    harness.RunFrames(1);
    ASSERT_NE(test->animator, nullptr);
    Armature* armature = test->animator->GetArmatureComponent();
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->Owner().Parent(), stage);
    EXPECT_EQ(armature->AnimationName(), "Run");
    EXPECT_EQ(armature->PlayTimes(), 0);
    harness.RunFor(3.0f);
    EXPECT_GE(armature->PlaysDone(), 3);
    EXPECT_FALSE(armature->IsComplete());
    EXPECT_EQ(test->walkLoops, 0);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
