// A looping sound in the level that follows its object: it waits for a living hero, holds under a menu, and
// fades away once the hero has passed what it follows, going for good once that is gone.

#include <gtest/gtest.h>

#include <memory>

#include "actors/Player.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/SceneObject.h"
#include "progression/DynamicAudioSource.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using Status = DynamicAudioSource::Status;

// Drives the follower inside a started headless game and judges it by its status, its source's
// playing state and volume, and whether its object still exists. SetUp clears the menus and builds
// a hero without handing it to the game, so a test decides through GameTestPeer when there is one.
// Place then makes the target and the sounding object, and the frames run afterwards carry a
// change of hero, menu or target through to the follower.
class DynamicAudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = session.Start();
        ASSERT_NE(game, nullptr);
        ui = UIManager::Instance();
        // The start-up's first menu goes: the level plays with nothing over it.
        ASSERT_TRUE(harness.RunUntil([this] { return ui->IsMenuOnScreen() && !ui->IsInTransition(); }, 300));
        ui->PopAllMenu();
        ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsInTransition(); }, 300));

        hero = std::make_unique<Player>();
        hero->Reset();
        hero->Init(engine::SceneObject::Create("Hero"), nullptr, {-0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, 0.0f,
                   {1.0f, 1.0f}, 0, nullptr);
    }
    // The game is handed a plain pointer to a hero this fixture owns. It is cleared here because
    // the hero is destroyed before the session, which would otherwise outlive what it points to.
    void TearDown() override { GameTestPeer::SetPlayer(*game, nullptr); }

    // A humming object at x with its following sound, as a level object's template makes them.
    DynamicAudioSource* Place(float x, float timeToSilent) {
        target = engine::SceneObject::Create("Saucer");
        target->GetTransform().SetPosition({x, 2.0f, 0.0f});
        engine::SceneObject* sound = engine::SceneObject::Create("Hum");
        auto* source = sound->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        // Looping, so a source that is not playing was held by the follower and did not just reach
        // the end of its clip.
        source->SetLoop(true);
        source->clip = engine::AudioClip::Create("hum", 11025, 1, 11025);
        // Added after the source, since nothing here assigns audioSource, yet the first test reads
        // it before a frame has run.
        auto* follower = sound->AddComponent<DynamicAudioSource>();
        follower->targetToFollow = target;
        follower->timeToSilent = timeToSilent;
        return follower;
    }

    HeadlessHarness harness;
    GameSession session{harness};
    Game* game = nullptr;
    UIManager* ui = nullptr;
    std::unique_ptr<Player> hero;
    engine::SceneObject* target = nullptr;
};

TEST_F(DynamicAudioSourceTest, ItWaitsForAHeroHoldsUnderAMenuAndFollowsItsObject) {
    DynamicAudioSource* follower = Place(10.0f, 1.0f);
    engine::AudioSource& source = *follower->audioSource;
    harness.RunFrames(3);
    EXPECT_EQ(follower->GetStatus(), Status::IDLE) << "no hero yet";
    EXPECT_FALSE(source.IsPlaying());

    GameTestPeer::SetPlayer(*game, hero.get());
    harness.RunFrames(1);
    EXPECT_EQ(follower->GetStatus(), Status::PLAY);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(follower->Owner().GetTransform().Position().x, 10.0f) << "it sits on what it follows";

    ui->PushMenu(MenuScene::MenuType::MENU_OPTIONS);
    ASSERT_TRUE(harness.RunUntil([this] { return ui->IsMenuOnScreen(); }, 60));
    // The wait can end in a frame whose follower update came before the menu showed; one more
    // frame lets the follower see it.
    harness.RunFrames(1);
    EXPECT_EQ(follower->GetStatus(), Status::PAUSE);
    EXPECT_FALSE(source.IsPlaying());
    ui->PopMenu();
    ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsMenuOnScreen(); }, 60));
    harness.RunFrames(1);
    EXPECT_EQ(follower->GetStatus(), Status::PLAY);
    EXPECT_TRUE(source.IsPlaying());

    target->GetTransform().SetPosition({12.0f, 2.0f, 0.0f});
    harness.RunFrames(1);
    EXPECT_EQ(follower->Owner().GetTransform().Position().x, 12.0f);
    EXPECT_FALSE(follower->IsBeginSilent()) << "still ahead of the hero";
}

TEST_F(DynamicAudioSourceTest, OncePassedItFadesOverItsTimeAndGoesWithItsObject) {
    GameTestPeer::SetPlayer(*game, hero.get());
    DynamicAudioSource* follower = Place(-3.0f, 1.0f);
    // Reads false once the object is destroyed, which the plain follower pointer could not tell.
    const engine::Ref<engine::SceneObject> sound(&follower->Owner());
    // At x = -3 the target is already passed, so the fade starts at once: half of a 1 s fade
    // leaves 0.5, and 1.1 s in total is beyond its end.
    harness.RunFor(0.5f);
    EXPECT_TRUE(follower->IsBeginSilent());
    EXPECT_NEAR(follower->audioSource->Volume(), 0.5f, 0.05f);
    harness.RunFor(0.6f);
    EXPECT_EQ(follower->audioSource->Volume(), 0.0f);
    EXPECT_TRUE(sound) << "silent, but its object is still there";

    target->Destroy();
    harness.RunFrames(2);
    EXPECT_FALSE(sound);
}

TEST_F(DynamicAudioSourceTest, AFadeOfNoLengthIsSilenceAtOnce) {
    GameTestPeer::SetPlayer(*game, hero.get());
    // Worked out as 1 - time / length, the volume would divide by zero for 0 and rise for -1, so
    // both lengths need handling of their own.
    for (const float length : {0.0f, -1.0f}) {
        SCOPED_TRACE(length);
        DynamicAudioSource* follower = Place(-3.0f, length);
        const engine::Ref<engine::SceneObject> sound(&follower->Owner());
        harness.RunFrames(1);
        EXPECT_EQ(follower->audioSource->Volume(), 0.0f);
        target->Destroy();
        harness.RunFrames(2);
        EXPECT_FALSE(sound);
    }
}

}  // namespace
}  // namespace gromble::test
