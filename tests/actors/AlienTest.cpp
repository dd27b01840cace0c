// Ground aliens and the bullet eater, spawned from the game's own data onto a strip of real ground: how they
// turn, alert, snap and chase as the hero stands around them, how they die, and how the bullet eater grows and
// bursts.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EnemyCourse.h"
#include "actors/Alien.h"
#include "actors/BulletEater.h"
#include "actors/Player.h"
#include "core/GameFixture.h"
#include "core/GraphicProfiler.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Shape.h"
#include "physics/World.h"
#include "progression/RunRecord.h"

namespace gromble::test {
namespace {

using physics::Vector2;
using State = StaticEnemy::State;

constexpr float X0 = 3000.0f;

class AlienTest : public EnemyCourseTest {
protected:
    AlienTest() : EnemyCourseTest(X0) {}
    void SetUp() override {
        EnemyCourseTest::SetUp();
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 1);
    }
};

TEST_F(AlienTest, AliensTurnAlertSnapAndChaseByWhereTheHeroStands) {
    struct Case {
        const char* name;
        const char* kind;
        Vector2 hero;        // from the alien; the hero is placed after the alien has settled
        bool heroPlays;
        float alienY;        // above its ground: an alien in the air falls
        State state;
        float velocityX;
        bool run;            // the state machine's "Run"
        bool attackTrigger;  // "Attack" set and not yet used
        bool alertTrigger;
        int direction;
    };
    const Case cases[] = {
        // A standing alien bites a hero coming into reach of its bite point, and alerts further out.
        {"standing, hero in bite reach", "StaticEnemy", {-3.0f, 0.0f}, true, 0.0f, State::ATTACK, 0.0f, false, true, false, -1},
        {"standing, hero seen", "StaticEnemy", {-8.0f, 0.0f}, true, 0.0f, State::ALERT, 0.0f, false, false, true, -1},
        {"standing, hero far", "StaticEnemy", {-14.0f, 0.0f}, true, 0.0f, State::IDLE, 0.0f, false, false, false, -1},
        // Once he has passed it snaps at him within 4 units; standing on its x counts as passed.
        {"standing, hero just passed", "StaticEnemy", {3.9f, 0.0f}, true, 0.0f, State::ATTACK, 0.0f, false, true, false, 1},
        {"standing, hero at its x", "StaticEnemy", {0.0f, 0.0f}, true, 0.0f, State::ATTACK, 0.0f, false, true, false, 1},
        {"standing, hero passed out of reach", "StaticEnemy", {4.0f, 0.0f}, true, 0.0f, State::IDLE, 0.0f, false, false, false, 1},
        {"standing, hero passed above", "StaticEnemy", {2.0f, 4.0f}, true, 0.0f, State::IDLE, 0.0f, false, false, false, 1},
        // A walker bites near, runs at a hero within 10, alerts within 12 of its bite point.
        {"walker, hero near", "MovingEnemy", {-3.0f, 0.0f}, true, 0.0f, State::ATTACK, 0.0f, false, true, false, -1},
        {"walker, hero coming", "MovingEnemy", {-7.0f, 0.0f}, true, 0.0f, State::CHASE_FRONT, -4.0f, true, false, false, -1},
        {"walker, hero coming above reach", "MovingEnemy", {-7.0f, 1.0f}, true, 0.0f, State::ALERT, 0.0f, false, false, true, -1},
        {"walker, hero beyond the chase", "MovingEnemy", {-10.0f, 0.0f}, true, 0.0f, State::ALERT, 0.0f, false, false, true, -1},
        // After a passed hero: not while he is within 1.5, then at 0.9 of his run speed up to 10 behind.
        {"walker, hero just passed", "MovingEnemy", {1.4f, 0.0f}, true, 0.0f, State::IDLE, 0.0f, false, false, false, 1},
        {"walker, hero passed", "MovingEnemy", {5.0f, 0.0f}, true, 0.0f, State::CHASE_BACK, 18.0f, true, false, false, 1},
        {"walker, hero far behind", "MovingEnemy", {10.0f, 0.0f}, true, 0.0f, State::IDLE, 0.0f, false, false, false, 1},
        {"walker, hero passed high", "MovingEnemy", {5.0f, 4.0f}, true, 0.0f, State::IDLE, 0.0f, false, false, false, 1},
        // A hero who does not play is of no interest; an alien off the ground falls.
        {"hero not playing", "StaticEnemy", {-3.0f, 0.0f}, false, 0.0f, State::IDLE, 0.0f, false, false, false, 1},
        {"airborne", "StaticEnemy", {-30.0f, 0.0f}, true, 6.0f, State::FALL, 0.0f, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Alien* alien = Spawn<Alien>(c.kind, 0.0f, c.alienY);
        ASSERT_NE(alien, nullptr);
        ASSERT_NE(alien->GetAnimator(), nullptr);
        // It lands (or hangs in the air) with nobody around.
        Steps({alien}, 3);
        if (c.alienY == 0.0f) {
            EXPECT_EQ(alien->GetState(), State::IDLE);
        }
        Player* hero = c.heroPlays ? SpawnHero(alien->GetPosition().x - X0 + c.hero.x, alien->GetPosition().y + c.hero.y)
                                   : nullptr;
        Steps({alien}, 2);

        EXPECT_EQ(alien->GetState(), c.state);
        // What it gave itself; the ground's friction takes a little of it in the step.
        EXPECT_NEAR(alien->GetUserVelocity().x, c.velocityX, 1e-4f);
        engine::Animator& animator = *alien->GetAnimator();
        EXPECT_EQ(animator.GetBool("Run"), c.run);
        EXPECT_EQ(animator.Playback().GetTrigger("Attack"), c.attackTrigger);
        EXPECT_EQ(animator.Playback().GetTrigger("Alert"), c.alertTrigger);
        EXPECT_EQ(alien->GetDirection(), c.direction);
        // The picture faces the way the alien does.
        EXPECT_GT(alien->GetDisplayNode()->GetTransform().LocalScale().x * static_cast<float>(c.direction), 0.0f);
        Clear(hero, {alien});
    }
}

TEST_F(AlienTest, FallingPathsSetTheStateWithoutAnAnimation) {
    // A walker that lands with the hero in chase reach runs at him straight away, without its run clip.
    Alien* walker = Spawn<Alien>("MovingEnemy", 0.0f, 3.0f);
    ASSERT_NE(walker, nullptr);
    SpawnHero(-6.0f);
    Steps({walker}, 1);
    EXPECT_EQ(walker->GetState(), State::FALL);
    ASSERT_TRUE([&] {
        for (int i = 0; i < 60 && walker->GetState() == State::FALL; ++i) Steps({walker});
        return walker->GetState() == State::CHASE_FRONT;
    }());
    EXPECT_FALSE(walker->GetAnimator()->GetBool("Run"));

    // Running off the ground ends the chase the same way.
    walker->Move({X0 + 60.0f, 5.0f});
    GameTestPeer::SetPlayer(*game, nullptr);
    SpawnHero(55.0f, 5.0f);
    Steps({walker}, 2);
    EXPECT_EQ(walker->GetState(), State::FALL);
    EXPECT_FALSE(walker->GetAnimator()->GetBool("Run"));
}

TEST_F(AlienTest, AnAttackHoldsTheAlienForThreeSecondsAndThenItMayBiteAgain) {
    Alien* alien = Spawn<Alien>("StaticEnemy", 0.0f);
    ASSERT_NE(alien, nullptr);
    Steps({alien}, 3);
    SpawnHero(2.0f);
    Steps({alien});
    ASSERT_EQ(alien->GetState(), State::ATTACK);
    alien->GetAnimator()->ResetTrigger("Attack");
    int held = 0;
    while (alien->GetState() == State::ATTACK && held < 200) {
        Steps({alien});
        ++held;
    }
    // 3 s of steps, counted down in single precision.
    EXPECT_NEAR(static_cast<float>(held) * dt, 3.0f, dt * 1.01f);
    EXPECT_EQ(alien->GetState(), State::IDLE);
    Steps({alien});
    EXPECT_EQ(alien->GetState(), State::ATTACK);
    EXPECT_TRUE(alien->GetAnimator()->Playback().GetTrigger("Attack"));
}

TEST_F(AlienTest, DeathsReportOneKillAndLeaveTheirEffects) {
    struct Case {
        const char* name;
        const char* kind;
        int damage;          // a hit of this much, or a touch of the hero when 0
        int hits;            // how many of them in a row
        bool invincibleHero;
        int effectLevel;
        bool dies;
        bool firstAnswer;    // GetHit's answer to the first hit
        const char* puff;
    };
    const Case cases[] = {
        {"a hit under its hit points", "StaticEnemy2", 1, 1, false, 1, false, false, "AlienDeath"},
        {"hits that use them up", "StaticEnemy2", 1, 2, false, 1, true, false, "AlienDeath"},
        {"one hit over them", "BigStaticEnemy", 9, 1, false, 1, true, true, "BigAlienDeath"},
        {"hits after death", "StaticEnemy", 3, 3, false, 1, true, true, "AlienDeath"},
        {"touching a plain hero", "StaticEnemy", 0, 1, false, 1, true, false, "AlienDeath"},
        {"touching an invincible hero", "StaticEnemy", 0, 1, true, 1, true, false, "AlienDeath"},
        {"a long touch, effects off", "StaticEnemy2", 0, 5, false, 0, true, false, "AlienDeath"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, c.effectLevel);
        Player* hero = SpawnHero(-10.0f);
        if (c.invincibleHero) hero->StartInvincible(5.0f);
        Alien* alien = Spawn<Alien>(c.kind, 0.0f);
        ASSERT_NE(alien, nullptr);
        const int kills = Kills();
        const int puffs = CountShowing(c.puff);
        const int blood = CountShowing("AlienDeathBlood");

        // The hero's blow, from its left.
        const Vector2 normal{1.0f, 0.0f};
        for (int i = 0; i < c.hits; ++i) {
            if (c.damage > 0) {
                const bool answer = alien->GetHit(c.damage, Touch(*hero, normal));
                if (i == 0) {
                    EXPECT_EQ(answer, c.firstAnswer);
                } else if (c.dies && c.firstAnswer) {
                    // Once it is marked, a hit changes nothing and says so.
                    EXPECT_FALSE(answer);
                }
            } else {
                alien->CollisionCheck(Touch(*hero, normal));
            }
        }

        EXPECT_EQ(!alien->IsAlive(), c.dies);
        EXPECT_EQ(Kills() - kills, c.dies ? 1 : 0);
        EXPECT_EQ(CountShowing(c.puff) - puffs, c.dies ? 1 : 0);
        EXPECT_EQ(CountShowing("AlienDeathBlood") - blood, c.dies && c.effectLevel > 0 ? 1 : 0);
        // The hero is never hurt by an alien.
        EXPECT_TRUE(hero->IsAlive());
        if (c.dies) {
            EXPECT_EQ(alien->GetHitNormal().x, normal.x);
        }
        Clear(hero, {alien});
    }
}

TEST_F(AlienTest, DropletsTurnAwayFromTheBlowAndThePuffFacesTheAlien) {
    // Up turned onto the way away from the blow.
    EXPECT_NEAR(Alien::RotationFromUp({0.0f, 1.0f}), 0.0f, 1e-4f);
    EXPECT_NEAR(Alien::RotationFromUp({-1.0f, 0.0f}), 90.0f, 1e-4f);
    EXPECT_NEAR(Alien::RotationFromUp({1.0f, 0.0f}), -90.0f, 1e-4f);
    EXPECT_NEAR(std::abs(Alien::RotationFromUp({0.0f, -1.0f})), 180.0f, 1e-4f);

    Player* hero = SpawnHero(-10.0f);
    Alien* alien = Spawn<Alien>("StaticEnemy", 0.0f);
    ASSERT_NE(alien, nullptr);
    alien->SetDirection(-1);
    ASSERT_TRUE(alien->GetHit(5, Touch(*hero, {1.0f, 0.0f})));
    const auto bloods = Showing("AlienDeathBlood");
    const auto puffs = Showing("AlienDeath");
    ASSERT_EQ(bloods.size(), 1u);
    ASSERT_EQ(puffs.size(), 1u);
    engine::SceneObject* blood = bloods.front();
    engine::SceneObject* puff = puffs.front();
    ASSERT_NE(blood, nullptr);
    ASSERT_NE(puff, nullptr);
    // The normal points from the hero to the alien: the droplets turn back towards the blow.
    EXPECT_NEAR(blood->GetTransform().LocalRotation(), 90.0f, 1e-3f);
    const Vector2 expected = alien->GetCenterPosition() + Vector2{-0.5f, 0.0f};
    EXPECT_NEAR(blood->GetTransform().Position().x, expected.x, 1e-4f);
    EXPECT_NEAR(blood->GetTransform().Position().y, expected.y, 1e-4f);
    EXPECT_EQ(puff->GetTransform().LocalScale().x, -1.0f);
}

TEST_F(AlienTest, ReturnedAliensStandAgainAndTheDieEventRemovesOneQuietly) {
    Alien* alien = Spawn<Alien>("StaticEnemy", 0.0f);
    ASSERT_NE(alien, nullptr);
    engine::Animator* animator = alien->GetAnimator();
    alien->PlayAnim("Chase");
    alien->PlayAnim("Alert");
    ASSERT_TRUE(animator->GetBool("Run"));
    Alien::ResetPool(*alien->GetSceneNode());
    EXPECT_FALSE(animator->GetBool("Run"));
    EXPECT_FALSE(animator->Playback().GetTrigger("Alert"));
    EXPECT_TRUE(animator->Playback().GetTrigger("Reset"));

    const int kills = Kills();
    EXPECT_FALSE(alien->CallEvent("Bite"));
    EXPECT_TRUE(alien->CallEvent("Die"));
    EXPECT_FALSE(alien->IsAlive());
    EXPECT_EQ(Kills(), kills);
}

TEST_F(AlienTest, AnAlienWithoutHitPointsAnswersDeadAndStays) {
    const auto definition = ObjectDef::FromJson(nlohmann::json{{"$type", "StaticEnemyDef"},
                                                               {"shapes", nlohmann::json::array()},
                                                               {"poolType", "ALIEN"},
                                                               {"hp", 0}});
    ASSERT_NE(definition, nullptr);
    Alien alien;
    alien.Reset();
    alien.Init(engine::SceneObject::Create("Hollow"), definition.get(), {}, {}, {X0, 0.0f}, 0.0f, {1.0f, 1.0f}, 0,
               nullptr);
    const int kills = Kills();
    EXPECT_TRUE(alien.GetHit(1, {}));
    EXPECT_FALSE(alien.IsAlive());
    EXPECT_EQ(Kills(), kills);
    alien.Unspawn();
}

TEST_F(AlienTest, TheBulletEaterGrowsAtTheNextStepAndBurstsAfterItsLastSize) {
    Player* hero = SpawnHero(-10.0f);
    BulletEater* eater = Spawn<BulletEater>("BulletEater", 0.0f);
    ASSERT_NE(eater, nullptr);
    Steps({eater});
    // It faces the hero coming from the left.
    EXPECT_LT(eater->GetDisplayNode()->GetTransform().LocalScale().x, 0.0f);
    const int explosions = CountSpawned("Half_Explosion");
    const float scales[] = {1.25f, 1.5f, 1.75f};
    for (float scale : scales) {
        EXPECT_FALSE(eater->GetHit(1, Touch(*hero, {1.0f, 0.0f})));
        Steps({eater});
        EXPECT_FLOAT_EQ(std::abs(eater->GetDisplayNode()->GetTransform().LocalScale().y), scale);
        EXPECT_FLOAT_EQ(eater->GetBody()->GetScale().x, scale);
    }
    EXPECT_TRUE(eater->GetHit(1, Touch(*hero, {1.0f, 0.0f})));
    // A second shot in the same step finds it gone.
    EXPECT_FALSE(eater->GetHit(1, Touch(*hero, {1.0f, 0.0f})));
    EXPECT_EQ(CountSpawned("Half_Explosion") - explosions, 1);
    EXPECT_EQ(eater->GetNextGrowLevel(), 2);

    // Without sizes it bursts at once.
    const auto bare = ObjectDef::FromJson(nlohmann::json{{"$type", "BulletEaterDef"},
                                                         {"poolType", "BULLET_EATER"},
                                                         {"explosionPath", "Half_Explosion"},
                                                         {"growScales", nlohmann::json::array()}});
    ASSERT_NE(bare, nullptr);
    BulletEater empty;
    empty.Reset();
    empty.Init(engine::SceneObject::Create("Empty"), bare.get(), {}, {}, {X0 + 20.0f, 0.0f}, 0.0f, {1.0f, 1.0f}, 0,
               nullptr);
    EXPECT_TRUE(empty.GetHit(1, {}));
    EXPECT_EQ(CountSpawned("Half_Explosion") - explosions, 2);
    empty.Unspawn();
}

TEST_F(AlienTest, TheBulletEaterKillsAPlainHeroAndAnInvincibleOneRemovesIt) {
    for (const bool invincible : {false, true}) {
        SCOPED_TRACE(invincible ? "invincible" : "plain");
        Player* hero = SpawnHero(-10.0f);
        if (invincible) hero->StartInvincible(5.0f);
        BulletEater* eater = Spawn<BulletEater>("BulletEater", 0.0f);
        ASSERT_NE(eater, nullptr);
        const int explosions = CountSpawned("Half_Explosion");
        eater->GetBody()->ReportCollision(hero->GetBody(), nullptr, {-1.0f, 0.0f}, {}, 0.0f);
        EXPECT_EQ(hero->IsAlive(), invincible);
        EXPECT_EQ(eater->NeedUnspawn(), invincible);
        EXPECT_EQ(CountSpawned("Half_Explosion"), explosions);
        Clear(hero, {eater});
    }
}

}  // namespace
}  // namespace gromble::test
