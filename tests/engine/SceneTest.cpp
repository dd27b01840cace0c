/*
 * Steps SceneManager frame by frame and checks when scenes are built, which companions follow and
 * in which order callbacks run. The fixture registers three scene builders, two of which attach a
 * TraceBehaviour that writes to one shared trace. A load is only a request until RunFrames passes
 * the next frame boundary.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TraceBehaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessHarness.h"

using namespace engine;
using gromble::test::HeadlessHarness;
using gromble::test::TraceBehaviour;
using ::testing::ElementsAre;

namespace {

struct SceneTest : ::testing::Test {
    // Members are initialised in declaration order, so the harness is up before the manager's
    // instance is fetched.
    HeadlessHarness harness;
    std::vector<std::string> trace;
    SceneManager& scenes = SceneManager::Instance();

    void SetUp() override {
        // The last argument names the companion scenes. Here boot and game name each other, so
        // loading has to stop at a scene that is already loaded.
        scenes.RegisterBuilder("boot", [this](Scene&) {
            SceneObject::Create("Boot")->AddComponent<TraceBehaviour>(trace);
        }, {"game"});
        scenes.RegisterBuilder("game", [this](Scene&) {
            SceneObject* camera = SceneObject::Create("GameCamera");
            SceneObject::Create("MainCamera", camera)->AddComponent<TraceBehaviour>(trace);
        }, {"boot"});
        scenes.RegisterBuilder("menu", [](Scene&) { SceneObject::Create("Menu"); });
    }
};

}  // namespace

// Either scene started alone brings in the other at the following frame boundary.
TEST_F(SceneTest, EitherSceneStartedAloneLoadsTheOtherAdditivelyAtTheNextBoundary) {
    for (const char* first : {"boot", "game"}) {
        SCOPED_TRACE(first);
        const std::string other = std::string(first) == "boot" ? "game" : "boot";
        auto load = scenes.LoadScene(first);
        EXPECT_FALSE(load->IsDone());
        EXPECT_FALSE(scenes.IsLoaded(first)) << "nothing is built before the frame boundary";
        harness.RunFrames(1);
        EXPECT_TRUE(load->IsDone());
        EXPECT_TRUE(scenes.IsLoaded(first));
        EXPECT_FALSE(scenes.IsLoaded(other));
        harness.RunFrames(1);
        EXPECT_TRUE(scenes.IsLoaded(other));
        EXPECT_EQ(scenes.SceneCount(), 2u);
        EXPECT_EQ(scenes.ActiveScene()->Name(), first);
        EXPECT_NE(SceneObject::Find("GameCamera/MainCamera"), nullptr);
        EXPECT_EQ(SceneObject::Find("MainCamera"), nullptr) << "a child is not a top-level object";
        harness.RunFrames(3);
        EXPECT_EQ(scenes.SceneCount(), 2u) << "companions are not loaded twice";
        // The next pass expects its first scene not to be loaded, though this pass loaded both.
        // The builders have to survive the reset, as SetUp does not run again between passes.
        Engine::Instance().ResetForTests();
    }
}

TEST_F(SceneTest, ObjectsBuiltAtTheBoundaryStartInThatFrame) {
    scenes.LoadScene("boot");
    harness.RunFrames(1);
    EXPECT_THAT(trace, ElementsAre("Boot:Awake", "Boot:OnEnable", "Boot:Start", "Boot:Update", "Boot:LateUpdate",
                                   "Boot:OnPostRender"));
}

TEST_F(SceneTest, LoadingASceneAloneReplacesTheLoadedOnesWithTheirCallbacks) {
    scenes.LoadScene("boot");
    // The first frame builds boot and the second its companion game, so two scenes are there to be
    // replaced.
    harness.RunFrames(2);
    trace.clear();
    scenes.LoadScene("menu");
    harness.RunFrames(1);
    EXPECT_THAT(trace, ElementsAre("Boot:OnDisable", "Boot:OnDestroy", "MainCamera:OnDisable", "MainCamera:OnDestroy"));
    EXPECT_EQ(scenes.SceneCount(), 1u);
    EXPECT_NE(SceneObject::Find("Menu"), nullptr);
    EXPECT_EQ(SceneObject::Find("Boot"), nullptr);
    // A new object without a parent goes into the scene that replaced the others.
    EXPECT_EQ(SceneObject::Create("New")->GetScene(), scenes.GetScene("menu"));
}

TEST_F(SceneTest, UnknownScenesAreRefused) {
    EXPECT_EQ(scenes.LoadScene("nowhere"), nullptr);
    EXPECT_EQ(scenes.LoadSceneAdditive("nowhere"), nullptr);
    harness.RunFrames(1);
    EXPECT_EQ(scenes.SceneCount(), 0u);
}
