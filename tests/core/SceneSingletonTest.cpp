/*
 * Checks how SceneSingleton settles on one instance: it adopts a component already in the scene,
 * and otherwise makes an object named after the type. The tests compare addresses, because getting
 * the same object back is the point. Scene loads and destructions need frames to complete, so the
 * harness runs between such a request and the check on it.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/SceneSingleton.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

class AppHost : public SceneSingleton<AppHost> {};

// Asks for itself while it wakes, as managers that register themselves do.
class SelfAware : public SceneSingleton<SelfAware> {
public:
    void Awake() override {
        // Runs while Instance() is still making this object, so a lookup that did not know it yet
        // would begin a second one. The answers are kept in fields for the test to read
        // afterwards.
        seenInAwake = &Instance();
        knownInAwake = HasInstance();
    }
    SelfAware* seenInAwake = nullptr;
    bool knownInAwake = false;
};

namespace game_services {
class Tracker : public SceneSingleton<Tracker> {};
}  // namespace game_services

namespace {

using gromble::test::CoreFixture;

class SceneSingletonTest : public CoreFixture {
protected:
    SceneSingletonTest() {
        // An empty builder is enough, since the tests need a scene that can be loaded and not its
        // contents.
        engine::SceneManager::Instance().RegisterBuilder("level", [](engine::Scene&) {});
    }
};

TEST_F(SceneSingletonTest, MakesOneObjectWhenNoneExistsAndKeepsItAcrossLoads) {
    AppHost& first = AppHost::Instance();
    EXPECT_EQ(first.Owner().Name(), "Singleton.AppHost");
    EXPECT_EQ(&AppHost::Instance(), &first);
    EXPECT_EQ(engine::Engine::Instance().FindObjectsOfType<AppHost>().size(), 1u);
    // The namespace is part of the object's name, with a dot in place of the double colon.
    EXPECT_EQ(game_services::Tracker::Instance().Owner().Name(), "Singleton.game_services.Tracker");

    engine::SceneManager::Instance().LoadScene("level");
    harness.RunFrames(2);
    EXPECT_EQ(&AppHost::Instance(), &first);
    EXPECT_TRUE(engine::SceneManager::Instance().IsLoaded("level"));
    // New objects still go to the loaded scene, not beside the singletons.
    EXPECT_EQ(engine::SceneObject::Create("Hero")->GetScene(), engine::SceneManager::Instance().GetScene("level"));
}

TEST_F(SceneSingletonTest, UsesTheOneInTheSceneAndComplainsAboutTwo) {
    auto* placed = engine::SceneObject::Create("Host")->AddComponent<AppHost>();
    EXPECT_EQ(&AppHost::Instance(), placed);
    EXPECT_TRUE(Logged("[Singleton] Using instance already created: Host"));

    placed->Owner().Destroy();
    // Lets the destruction finish, so that the first host is not counted beside A and B.
    harness.RunFrames(1);
    auto* a = engine::SceneObject::Create("A")->AddComponent<AppHost>();
    engine::SceneObject::Create("B")->AddComponent<AppHost>();
    // With two candidates the one created first is returned, and the error is logged rather than
    // stopping the game.
    EXPECT_EQ(&AppHost::Instance(), a);
    EXPECT_TRUE(Logged("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                       "Reopening the scene might fix it."));
}

TEST_F(SceneSingletonTest, AnAwakeAskingForItsOwnInstanceGetsTheOneBeingMade) {
    SelfAware& made = SelfAware::Instance();
    EXPECT_EQ(made.seenInAwake, &made);
    EXPECT_TRUE(made.knownInAwake);
    EXPECT_EQ(&SelfAware::Instance(), &made);
    EXPECT_EQ(engine::Engine::Instance().FindObjectsOfType<SelfAware>().size(), 1u);
}

}  // namespace
