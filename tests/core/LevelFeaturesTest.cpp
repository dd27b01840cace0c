// The level's features on the real game: slabs that give way, crates, "?" boxes, the portal and its flash, and
// the change of environment the portal starts.

#include <string>

#include "StandingHeroFixture.h"
#include "actors/Character.h"
#include "actors/DestroyableObstacle.h"
#include "actors/FallingPlatform.h"
#include "actors/HiddenBox.h"
#include "actors/Teleporter.h"
#include "actors/TeleportVFX.h"
#include "engine/scene/Time.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "progression/SoundMgr.h"

namespace gromble::test {
namespace {

// A character whose own velocity and weight the test sets.
class Walker : public Character {
public:
    // GetUserMass returns this field, so a test can change the weight at any time without giving
    // the walker a definition or a body of its own.
    float mass = 1.0f;
    void SetUserVelocity(physics::Vector2 v) { userVelocity = v; }
    float GetUserMass() const override { return mass; }
};

// A body of the given category whose owner is object.
struct Toucher {
    // The body keeps only a raw pointer to object, so the object must outlive every contact
    // reported through this toucher. Category and owner are set separately, which lets a test pair
    // a category with an owner that does not fit it.
    explicit Toucher(LevelObject* object, int category) {
        body.SetUserData(object);
        body.SetCategory(category);
    }
    physics::Body body;
};

// Reports the contact straight to the target's body, so no physics step or real overlap is needed.
// An existingTime of 0 stands for the first step of a contact, and a larger value for one that
// goes on. The assertion returns from this helper alone, so the calling test runs on after a
// missing body.
void Touch(LevelObject& target, physics::Body& by, float existingTime = 0.0f) {
    ASSERT_NE(target.GetBody(), nullptr);
    target.GetBody()->ReportCollision(&by, nullptr, {0.0f, 1.0f}, {}, existingTime);
}

using LevelFeaturesTest = StandingHeroTest;

// Each case feeds the slab one contact per walker and then one Run, step after step, until
// isFalling turns true. The step at which that happens shows the rate at which the impulse
// gathered.
TEST_F(LevelFeaturesTest, ASlabGivesWayOnceItHasGatheredItsImpulseFromWhatStandsOnIt) {
    struct Who {
        physics::Vector2 velocity;
        float mass;
    };
    // The expected step is 40 divided by the impulse of one step, rounded up. Standing gives 40 /
    // 64 = 0.625 a step, so 64 steps. Running left at 8 gives (40 + 20) / 64 = 0.9375, so 42.67
    // becomes 43. The sign of the sideways speed does not matter, but an upward speed stops the
    // gathering altogether.
    struct Case {
        const char* name;
        std::vector<Who> on;
        int fallStep;  // 0: it holds
    };
    // A step of 1/64 s and an impulse of 40 keep every sum exact: 40 a second standing, 2.5 more per unit of speed.
    const Case cases[] = {
        {"standing", {{{0, 0}, 1}}, 64},
        {"running at 16", {{{16, 0}, 1}}, 32},
        {"running left at 8", {{{-8, -1}, 1}}, 43},
        {"rising", {{{16, 5}, 1}}, 0},
        {"a heavier enemy", {{{0, 0}, 2}}, 32},
        {"two standing", {{{0, 0}, 1}, {{0, 0}, 1}}, 32},
    };
    constexpr float STEP = 1.0f / 64.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At 40 units from the hero the slab is out of his reach, so the reported contacts are its
        // only load.
        auto* slab = Spawn<FallingPlatform>("FallingSlab", {hero->GetPosition().x + 40.0f, 3.0f});
        ASSERT_NE(slab, nullptr);
        ASSERT_NE(slab->GetBody(), nullptr);
        EXPECT_FLOAT_EQ(slab->fallImpulse, 40.0f) << "from its definition";
        EXPECT_EQ(slab->GetBody()->GetGravityScale(), 0.0f);
        // Each body points at its walker, so both are held by pointer and their addresses survive
        // the growth of the vectors. The walkers are declared first and therefore destroyed after
        // the bodies that refer to them.
        std::vector<std::unique_ptr<Walker>> walkers;
        std::vector<std::unique_ptr<Toucher>> bodies;
        for (const Who& who : c.on) {
            walkers.push_back(std::make_unique<Walker>());
            walkers.back()->SetUserVelocity(who.velocity);
            walkers.back()->mass = who.mass;
            bodies.push_back(std::make_unique<Toucher>(walkers.back().get(), Game::ENEMY));
        }
        int fellAt = 0;
        // The limit of 200 steps is well past the slowest fall at 64, and it ends the loop for the
        // rising walker, whose fellAt stays 0.
        for (int step = 1; step <= 200 && fellAt == 0; ++step) {
            // Contacts come before Run because a step turns what was reported since the last one
            // into impulse. Two walkers report twice in one step, which doubles the rate.
            for (auto& toucher : bodies) Touch(*slab, toucher->body);
            slab->Run(STEP);
            if (slab->isFalling) fellAt = step;
        }
        EXPECT_EQ(fellAt, c.fallStep);
        if (fellAt != 0) {
            EXPECT_EQ(slab->GetBody()->GetMass(), 10.0f);
            EXPECT_EQ(slab->GetBody()->GetGravityScale(), 1.0f);
            const float gathered = slab->curImpulse;
            Touch(*slab, bodies.front()->body);
            slab->Run(STEP);
            EXPECT_EQ(slab->curImpulse, gathered) << "a falling slab gathers nothing more";
        }
        // The slab has to be gone before the next case spawns its own at the same place.
        slab->MarkUnspawn();
        Frame();
    }
}

// The toucher has the same ENEMY category as the walkers that bring a slab down, so only the
// owner's type differs. A whole second of a standing character would have gathered 40, which makes
// the expected 0 meaningful.
TEST_F(LevelFeaturesTest, ASlabIgnoresWhatIsNoCharacter) {
    auto* slab = Spawn<FallingPlatform>("FallingSlab", {hero->GetPosition().x + 40.0f, 3.0f});
    ASSERT_NE(slab, nullptr);
    LevelObject plain;
    Toucher toucher(&plain, Game::ENEMY);
    Touch(*slab, toucher.body);
    slab->Run(1.0f);
    EXPECT_EQ(slab->curImpulse, 0.0f);
}

TEST_F(LevelFeaturesTest, CratesBurstOnceWithTheirSoundAndLeaveTheirBurstBehindWhenEffectsAreOn) {
    struct Case {
        const char* crate;
        int effects;
        const char* sound;  // the clip of the environment's crate sounds
        bool burstStays;
    };
    const Case cases[] = {
        {"Crate", 1, "crash", true},
        {"Crate1", 1, "explosion", true},
        {"Crate", 0, "crash", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.crate) + " at effect level " + std::to_string(c.effects));
        // The level is set in every case, since the last case needs it at 0 while the earlier ones
        // need 1.
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, c.effects);
        auto* crate = Spawn<DestroyableObstacle>(c.crate, {hero->GetPosition().x + 30.0f, 0.0f});
        ASSERT_NE(crate, nullptr);
        // The crate may be gone after the next frame while its node lives on to show the burst.
        // The Ref is taken beforehand and can be tested later for a node that has been destroyed.
        engine::Ref<engine::SceneObject> node = crate->GetSceneNode();
        ASSERT_TRUE(node);
        ASSERT_NE(crate->GetExplodeNode(), nullptr);
        EXPECT_FALSE(crate->GetExplodeNode()->ActiveSelf()) << "the burst waits hidden";
        // Clears what spawning may have logged, so that the count below covers the two touches
        // alone.
        harness.Events().Clear();

        Touch(*crate, *hero->GetBody());
        // The contact goes on before the crate has been removed, so the crate itself must ignore
        // the second report.
        Touch(*crate, *hero->GetBody(), 0.1f);
        EXPECT_TRUE(crate->NeedUnspawn());
        const auto sounds = harness.Events().Details(engine::EventLog::SOUND);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string(c.sound)), 1) << "one burst, one sound";
        Frame();
        // A node that is destroyed, about to be destroyed or inactive counts as gone. With effects
        // off the burst must therefore not be visible after the frame.
        EXPECT_EQ(static_cast<bool>(node) && !node->IsBeingDestroyed() && node->ActiveInHierarchy(), c.burstStays);
        if (c.burstStays) {
            EXPECT_FALSE(node->FindChild("Display")->ActiveSelf());
            EXPECT_TRUE(node->FindChild("Explode")->ActiveSelf());
            EXPECT_TRUE(WaitUntil([&] { return !node || node->IsBeingDestroyed(); }, 120))
                << "the burst goes as its clip ends";
        }
    }
}

TEST_F(LevelFeaturesTest, OnlyTheHeroBurstsACrate) {
    auto* crate = Spawn<DestroyableObstacle>("Crate", {hero->GetPosition().x + 30.0f, 0.0f});
    ASSERT_NE(crate, nullptr);
    Walker enemy;
    Toucher enemyBody(&enemy, Game::ENEMY);
    Touch(*crate, enemyBody.body);
    // Carrying the PLAYER bit is not enough: an enemy's body with both bits set leaves the crate
    // whole too.
    Toucher both(&enemy, Game::PLAYER | Game::ENEMY);
    Touch(*crate, both.body);
    EXPECT_FALSE(crate->NeedUnspawn());
}

// Each case sends one contact to a new box and checks two separate results, whether the box opens
// and whether the hero dies. An enemy causes neither.
TEST_F(LevelFeaturesTest, AHiddenBoxOpensForBulletsAndAnInvincibleHeroAndKillsAPlainOne) {
    struct Case {
        const char* name;
        int category;
        bool heroToucher;
        bool invincible;
        bool opens;
        bool kills;
    };
    // The plain hero must stay last, because his case kills him and the other cases place their
    // box by his position.
    const Case cases[] = {
        {"a bullet", Game::BULLET, false, false, true, false},
        {"an invincible hero", Game::PLAYER, true, true, true, false},
        {"an enemy", Game::ENEMY, false, false, false, false},
        {"a plain hero", Game::PLAYER, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = Spawn<HiddenBox>("HiddenBox", {hero->GetPosition().x + 30.0f, 0.0f});
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->hiddenObjectNames.empty()) << "from its definition";
        if (c.invincible) hero->StartInvincible(10.0f);
        Walker other;
        // The cast gives both branches of the conditional the common type LevelObject*, as the
        // hero and a Walker are different classes.
        Toucher toucher(c.heroToucher ? static_cast<LevelObject*>(hero) : &other, c.category);
        Touch(*box, toucher.body);
        EXPECT_EQ(box->NeedUnspawn(), c.opens);
        EXPECT_EQ(!game->IsPlayerAlive(), c.kills);
        if (c.opens) {
            // The name is drawn during the touch, while the object appears only in the following
            // frame. Both the name and the count of live objects must be read before that frame,
            // as the box goes with it.
            const std::string drawn = box->GetDrawnObjectName();
            EXPECT_NE(std::find(box->hiddenObjectNames.begin(), box->hiddenObjectNames.end(), drawn),
                      box->hiddenObjectNames.end());
            const std::size_t before = LiveNamed(drawn).size();
            Frame();
            EXPECT_EQ(LiveNamed(drawn).size(), before + 1) << "one object comes out where the box stood";
        } else {
            box->MarkUnspawn();
            Frame();
        }
        // Invincibility was started for 10 seconds, so it would otherwise reach into the cases
        // that expect an ordinary hero.
        if (c.invincible) hero->StopInvincible();
        if (c.kills) return;  // the hero is gone
    }
}

// --- the portal ---

class PortalTest : public StandingHeroTest {
protected:
    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. The
    // result may therefore be null, and each caller asserts on it before use.
    Teleporter* PortalAhead() {
        auto* portal = Spawn<Teleporter>("Teleporter", {hero->GetPosition().x + 3.0f, hero->GetPosition().y});
        EXPECT_NE(portal, nullptr);
        return portal;
    }
};

// The portal has its target environment as soon as it is spawned, before anyone touches it. The
// test then follows one change to its end, from the contact through the wait to the restored time
// scale.
TEST_F(PortalTest, ChoosesAnotherEnvironmentAndStartsOneChangeForAHeroWhoStaysInside) {
    Teleporter* portal = PortalAhead();
    ASSERT_NE(portal, nullptr);
    const std::string before = game->GetEnvironmentName();
    EXPECT_FALSE(portal->envName.empty());
    EXPECT_NE(portal->envName, before);
    EXPECT_NE(portal->envName, "Mothership") << "not before the second change";
    harness.Events().Clear();
    // The contact times run from 0 to 0.4, as for a hero who stays in the portal. Only one of the
    // five reports may start a change, a flash and a sound.
    for (int i = 0; i < 5; ++i) Touch(*portal, *hero->GetBody(), 0.1f * static_cast<float>(i));
    EXPECT_TRUE(portal->hasActivated);
    EXPECT_TRUE(game->IsChangingEnvironment());
    EXPECT_EQ(CountRoots("TeleportVFX"), 1) << "one flash";
    const auto sounds = harness.Events().Details(engine::EventLog::SOUND);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("laser")), 1) << "the portal's own sound, once";
    GameTestPeer::SpeedController(*game).SetBaseSpeed(16.0f);
    ASSERT_TRUE(WaitUntil([this] { return !game->IsChangingEnvironment(); }, 600));
    EXPECT_EQ(game->GetEnvironmentName(), portal->envName);
    EXPECT_EQ(game->GetEnvironmentRunCount(), 1);
    EXPECT_EQ(Game::GetTimeScale(), 1.0f);
}

TEST_F(PortalTest, AHeroWhoIsNotPlayingIsOnlyNoted) {
    Teleporter* portal = PortalAhead();
    ASSERT_NE(portal, nullptr);
    // Carried off by the revival ship, as any hero who is not playing: the portal does nothing but note him.
    ASSERT_TRUE(game->KillPlayer());
    Touch(*portal, *hero->GetBody());
    // Contact alone sets hasEntered, while hasActivated also needs a hero who is playing.
    EXPECT_TRUE(portal->hasEntered);
    EXPECT_FALSE(portal->hasActivated);
    EXPECT_FALSE(game->IsChangingEnvironment());
    EXPECT_EQ(CountRoots("TeleportVFX"), 0);
}

TEST_F(PortalTest, ARefusedChangeStillActivatesThePortal) {
    Teleporter* portal = PortalAhead();
    ASSERT_NE(portal, nullptr);
    // Naming the current environment makes the game refuse the request. Activation thus records
    // that the portal has asked, not that a change has begun.
    portal->envName = game->GetEnvironmentName();
    Touch(*portal, *hero->GetBody());
    EXPECT_TRUE(portal->hasActivated);
    EXPECT_FALSE(game->IsChangingEnvironment());
    EXPECT_EQ(CountRoots("TeleportVFX"), 0) << "no flash for a change that does not come";
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ChangeCase {
    const char* name;
    int effects;
};

class EnvironmentChangeTest : public StandingHeroTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(EnvironmentChangeTest, HoldsTheHeroAtThePortalSwapsTheLevelAndGivesTheTimeBack) {
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, GetParam().effects);
    const std::string before = game->GetEnvironmentName();
    Background* oldBackground = GameTestPeer::GetBackground(*game);
    // The target has to differ from the current environment, or the change would be refused and
    // the waits below would run out.
    const std::string next = before == "Desert" ? "Jungle" : "Desert";
    const physics::Vector2 portal{hero->GetPosition().x + 2.0f, hero->GetPosition().y};
    GameTestPeer::SpeedController(*game).SetBaseSpeed(16.0f);
    game->ChangeEnvironment(portal, next);
    game->ChangeEnvironment(portal, "Jungle");  // a second ask while the first runs
    // The request does not stop time at once: the hero first runs the 2 units to the portal, and
    // the desired time scale drops to 0 on his arrival.
    ASSERT_TRUE(WaitUntil([this] { return Game::GetDesiredTimeScale() == 0.0f; }, 300)) << "the hero reaches it";
    EXPECT_LE(game->GetPlayerDisplayPosition().x, portal.x + 0.5f) << "held at the portal";
    GameCamera* camera = game->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    // The frame after time stops: the screen is held (or the blit started) for the one frame the level swaps in.
    harness.RunFrames(1);
    EXPECT_EQ(camera->IsFakeScreenMode(), GetParam().effects == 0) << "a modest device holds the screen still";
    ASSERT_TRUE(WaitUntil([this] { return !game->IsChangingEnvironment(); }, 300));
    // The name must be that of the first request, and the run count of 1 below shows that the
    // second ask was not queued.
    EXPECT_EQ(game->GetEnvironmentName(), next);
    EXPECT_NE(GameTestPeer::GetBackground(*game), oldBackground);
    EXPECT_EQ(Game::GetTimeScale(), 1.0f);
    EXPECT_FALSE(camera->IsFakeScreenMode());
    EXPECT_EQ(game->GetEnvironmentRunCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(EffectLevels, EnvironmentChangeTest,
                         ::testing::Values(ChangeCase{"Fancy", 1}, ChangeCase{"Plain", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFeaturesTest, NoChangeDuringAHeroSwitchOrIntoTheCurrentEnvironment) {
    const std::string current = game->GetEnvironmentName();
    game->ChangeEnvironment(hero->GetPosition(), current);
    EXPECT_FALSE(game->IsChangingEnvironment());
    // With the transition flag cleared, the two queries below differ only in the name they pass,
    // so the name alone decides between them.
    GameTestPeer::SetInEnvTransition(*game, false);
    EXPECT_FALSE(game->CanChangeEnvironment(current));
    EXPECT_TRUE(game->CanChangeEnvironment(current == "Desert" ? "Jungle" : "Desert"));
}

// Apart from the hero's, each case that expects no splash changes one condition of the enemy's:
// contact time, effect level, category or owner.
TEST_F(LevelFeaturesTest, WaterSplashesOnceAtTheFirstStepOfACharactersContact) {
    struct Case {
        const char* name;
        int category;
        bool character;
        int effects;
        float existingTime;
        int splashes;
    };
    const Case cases[] = {
        {"the hero", Game::PLAYER, true, 1, 0.0f, 1},
        {"an enemy", Game::ENEMY, true, 1, 0.0f, 1},
        {"an enemy staying in", Game::ENEMY, true, 1, 0.1f, 0},
        {"effects off", Game::ENEMY, true, 0, 0.0f, 0},
        {"a pickup", Game::PICKUP, true, 1, 0.0f, 0},
        {"no character", Game::ENEMY, false, 1, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, c.effects);
        Walker walker;
        LevelObject plain;
        Toucher toucher(c.character ? static_cast<LevelObject*>(&walker) : &plain, c.category);
        // Splashes of earlier cases may still be in the scene, so each case compares the count
        // before and after its own contact.
        const int before = CountRoots("Splash");
        physics::CollisionInfo info;
        info.other = &toucher.body;
        info.existingTime = c.existingTime;
        game->WaterCollisionCheck(info);
        EXPECT_EQ(CountRoots("Splash") - before, c.splashes);
    }
}

// --- the portal's flash ---

class TeleportVFXTest : public CoreFixture {};

// Step is called by hand with times that are exact in binary, so phase borders are met exactly. In
// the first case two frames of 0.125 fill the rise of 0.25, and the second already ends in HOLD.
TEST_F(TeleportVFXTest, GrowsHoldsShrinksAndGoes) {
    struct Case {
        const char* name;
        float up, down;
        std::vector<float> frames;
        std::vector<TeleportVFX::TeleportState> states;
        float lastScale;
    };
    using S = TeleportVFX::TeleportState;
    const Case cases[] = {
        // Up 0.25, down 0.25: a hold of 0.5.
        {"with a hold", 0.25f, 0.25f, {0.125f, 0.125f, 0.25f, 0.125f, 0.125f, 0.125f},
         {S::SCALEUP, S::HOLD, S::HOLD, S::HOLD, S::SCALEDOWN, S::SCALEDOWN}, 0.0f},
        // Up 0.5, down 0.5: no hold; the frame that ends the hold also shrinks.
        {"without a hold", 0.5f, 0.5f, {0.25f, 0.25f, 0.125f}, {S::SCALEUP, S::HOLD, S::SCALEDOWN}, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* node = engine::SceneObject::Create("Flash");
        auto* vfx = node->AddComponent<TeleportVFX>();
        vfx->FullScreenScale = 8.0f;
        vfx->ScaleUpTime = c.up;
        vfx->ScaleDownTime = c.down;
        vfx->Start();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            vfx->Step(c.frames[i]);
            EXPECT_EQ(vfx->GetState(), c.states[i]) << "frame " << i;
        }
        EXPECT_FLOAT_EQ(node->GetTransform().LocalScale().x, c.lastScale);
        // The flash destroys its own node when the scale reaches 0. The second case stops at 4,
        // half of the full 8, so its node is still alive and the test removes it.
        EXPECT_EQ(node->IsBeingDestroyed(), c.lastScale == 0.0f);
        if (!node->IsBeingDestroyed()) node->Destroy();
    }
}

}  // namespace
}  // namespace gromble::test
