// The hazards a section lays in the hero's path, spawned from the game's own data on real ground: what a hit does
// to each, what touching each does to a plain, an invincible and a dead hero, where a rocket or wheel waits as the
// hero nears and when it sets off, and the camera's dip when a wheel lands after a long fall.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HazardCourse.h"
#include "actors/Alien.h"
#include "actors/DeadlyObstacles.h"
#include "actors/Explosion.h"
#include "engine/anim/Animator.h"
#include "core/GameCamera.h"
#include "engine/scene/SceneObject.h"
#include "progression/RunRecord.h"

namespace gromble::test {
namespace {

using physics::Vector2;

class DeadlyObstacleTest : public HazardCourseTest {
protected:
    void SetUp() override {
        HazardCourseTest::SetUp();
        if (HasFatalFailure()) return;
        // Far beyond everything: obstacles that wait for the screen set off at once.
        SetScreenRight(1000.0f);
    }
    static int Record(RecordElement element) { return RunRecord::Instance().Get(element); }
};

TEST_F(DeadlyObstacleTest, HitsWearDownTheObstaclesWithHitPointsAndTheOthersIgnoreThem) {
    struct Case {
        const char* kind;
        int firstDamage;  // a hit it survives, when it has hit points to spare
        bool breaks;      // whether hits can destroy it at all
    };
    const Case cases[] = {
        {"LaserSmall", 99, true}, {"LongObstacle", 99, true}, {"Rocket", 99, true},
        {"RollingLaser", 99, true}, {"RollingLaserBigStatic", 99, true},
        // The barrel has a single hit point.
        {"Barrel", 0, true},
        {"Mine", 1000, false}, {"ElectricRod", 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetScreenRight(1000.0f);
        Player* hero = SpawnHero(-20.0f);
        LevelObject* obstacle = ObjectSpawner::Instance()->SpawnLevelObject(c.kind, {X0, 0.0f});
        ASSERT_NE(obstacle, nullptr);
        if (!c.breaks) {
            EXPECT_FALSE(obstacle->GetHit(c.firstDamage, Touch(*hero)));
            EXPECT_FALSE(obstacle->NeedUnspawn());
            Clear(hero, {obstacle});
            continue;
        }
        if (c.firstDamage > 0) {
            EXPECT_FALSE(obstacle->GetHit(c.firstDamage, Touch(*hero)));
            EXPECT_FALSE(obstacle->NeedUnspawn());
        }
        EXPECT_TRUE(obstacle->GetHit(1, Touch(*hero)));
        EXPECT_TRUE(obstacle->NeedUnspawn());
        // Kept as built: nothing guards a destroyed one, so another hit before it goes says true again.
        EXPECT_TRUE(obstacle->GetHit(1, Touch(*hero)));
        Clear(hero, {obstacle});
    }
}

TEST_F(DeadlyObstacleTest, TheOldNamesOfRocksAndWheelsSpawnTheirKinds) {
    const std::pair<const char*, const char*> names[] = {
        {"Rock", "LaserSmall"}, {"Rock2", "LaserMedium"}, {"Rock3", "LaserLarge"}, {"RockLong", "LongObstacle"},
        {"Wheel", "RollingLaser"}, {"WheelBig", "RollingLaserBig"}, {"WheelBigStatic", "RollingLaserBigStatic"}};
    for (const auto& [legacy, current] : names) {
        SCOPED_TRACE(legacy);
        LevelObject* spawned = ObjectSpawner::Instance()->SpawnLevelObject(legacy, {X0, 0.0f});
        ASSERT_NE(spawned, nullptr);
        EXPECT_EQ(spawned->GetName(), current);
        const bool rock = std::string(legacy).starts_with("Rock");
        EXPECT_EQ(dynamic_cast<Rock*>(spawned) != nullptr, rock);
        if (!rock) {
            EXPECT_TRUE(dynamic_cast<Wheel*>(spawned) != nullptr || dynamic_cast<WheelStatic*>(spawned) != nullptr);
        }
        // The spikes are the long one.
        if (auto* typed = dynamic_cast<Rock*>(spawned)) {
            EXPECT_EQ(typed->IsSpike(), std::string(legacy) == "RockLong");
        }
        Clear(nullptr, {spawned});
    }
}

TEST_F(DeadlyObstacleTest, TouchingAnObstacleKillsAPlainHeroAndAnInvincibleOneBreaksMost) {
    enum class Hero { PLAIN, INVINCIBLE, DEAD };
    struct Case {
        const char* kind;
        Hero hero;
        bool obstacleGoes;
        bool heroDies;
    };
    const Case cases[] = {
        {"LaserSmall", Hero::PLAIN, false, true},
        {"LaserSmall", Hero::INVINCIBLE, true, false},
        {"LaserSmall", Hero::DEAD, false, true},
        {"LongObstacle", Hero::PLAIN, false, true},
        {"LongObstacle", Hero::INVINCIBLE, true, false},
        // The rocket bursts on any hero it meets; the invincible one survives it.
        {"Rocket", Hero::PLAIN, true, true},
        {"Rocket", Hero::INVINCIBLE, true, false},
        // It asks nothing of the body it meets: a fallen hero sets it off too.
        {"Rocket", Hero::DEAD, true, true},
        // The mine goes off under either; its blast decides who is hurt.
        {"Mine", Hero::PLAIN, true, false},
        {"Mine", Hero::INVINCIBLE, true, false},
        // A plain hero just meets a solid barrel.
        {"Barrel", Hero::PLAIN, false, false},
        {"Barrel", Hero::INVINCIBLE, true, false},
        {"RollingLaser", Hero::PLAIN, false, true},
        {"RollingLaser", Hero::INVINCIBLE, true, false},
        {"RollingLaserBigStatic", Hero::PLAIN, false, true},
        {"RollingLaserBigStatic", Hero::INVINCIBLE, true, false},
        {"RollingLaserBigStatic", Hero::DEAD, false, true},
        // An invincible hero passes through the rod, which stays.
        {"ElectricRod", Hero::PLAIN, false, true},
        {"ElectricRod", Hero::INVINCIBLE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.hero == Hero::PLAIN ? ", plain" : c.hero == Hero::DEAD ? ", dead" : ", invincible"));
        SetScreenRight(1000.0f);
        LevelObject* obstacle = ObjectSpawner::Instance()->SpawnLevelObject(c.kind, {X0, 0.0f});
        ASSERT_NE(obstacle, nullptr);
        // The hero right in it.
        Player* hero = SpawnHero(0.0f, 0.3f);
        if (c.hero == Hero::INVINCIBLE) hero->StartInvincible(5.0f);
        if (c.hero == Hero::DEAD) hero->Die();
        Steps({obstacle});
        EXPECT_EQ(obstacle->NeedUnspawn(), c.obstacleGoes);
        EXPECT_EQ(!hero->IsAlive(), c.heroDies);
        Clear(hero, {obstacle});
    }
}

TEST_F(DeadlyObstacleTest, BreakingARockWhileDashingCountsAnObstacleDestroyed) {
    for (const bool dashing : {false, true}) {
        SCOPED_TRACE(dashing ? "dashing" : "running");
        SetScreenRight(1000.0f);
        LevelObject* rock = ObjectSpawner::Instance()->SpawnLevelObject("LaserMedium", {X0, 0.0f});
        ASSERT_NE(rock, nullptr);
        Player* hero = SpawnHero(0.0f, 0.3f);
        hero->StartInvincible(5.0f);
        if (dashing) hero->StartDash(1.0f, 0);
        ASSERT_EQ(hero->IsDashing(), dashing);
        const int before = Record(RecordElement::OBSTACLE_DESTROY);
        Steps({rock});
        EXPECT_TRUE(rock->NeedUnspawn());
        EXPECT_EQ(Record(RecordElement::OBSTACLE_DESTROY) - before, dashing ? 1 : 0);
        Clear(hero, {rock});
    }
}

TEST_F(DeadlyObstacleTest, AnEnemyPushedIntoALaserOrSpikesDies) {
    for (const char* kind : {"LaserSmall", "LongObstacle"}) {
        SCOPED_TRACE(kind);
        SetScreenRight(1000.0f);
        LevelObject* rock = ObjectSpawner::Instance()->SpawnLevelObject(kind, {X0, 0.0f});
        ASSERT_NE(rock, nullptr);
        // A big alien with hit points to spare, standing in it.
        auto* alien = Spawn<Alien>("BigStaticEnemy", 0.0f, 0.0f);
        ASSERT_NE(alien, nullptr);
        Steps({rock, alien});
        EXPECT_FALSE(alien->IsAlive());
        EXPECT_FALSE(rock->NeedUnspawn());
        Clear(nullptr, {rock, alien});
    }
}

TEST_F(DeadlyObstacleTest, RocketsAndWheelsWaitWhereTheyMeetTheHeroAndSetOffAsTheyComeOnScreen) {
    // A hero 20 before the obstacle's place at 10 u/s arrives in 2 s: a rocket at 15 u/s waits 30 further right,
    // a small wheel at 7 u/s 14 further.
    struct Case {
        const char* kind;
        float speed;
        float leftOffset;
    };
    const Case cases[] = {{"Rocket", 15.0f, -0.85f}, {"RollingLaser", 7.0f, -0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetScreenRight(0.0f);
        Player* hero = SpawnRunner(20.0f);
        LevelObject* obstacle = ObjectSpawner::Instance()->SpawnLevelObject(c.kind, {X0 + 40.0f, 0.0f});
        ASSERT_NE(obstacle, nullptr);
        EXPECT_NE(obstacle->GetArrow(), nullptr);
        EXPECT_NEAR(obstacle->GetLeftOffset(), c.leftOffset, 1e-3f);
        const float waitAt = X0 + 40.0f + 20.0f / 10.0f * c.speed;
        auto launched = [&] {
            if (auto* rocket = dynamic_cast<Rocket*>(obstacle)) return rocket->HasLaunched();
            return dynamic_cast<Wheel*>(obstacle)->GetState() != Wheel::State::WAIT;
        };
        Steps({obstacle});
        EXPECT_NEAR(obstacle->GetPosition().x, waitAt, 1e-3f);
        EXPECT_FALSE(launched());
        // The screen's edge just short of its left edge, then at it.
        SetScreenRight(waitAt - X0 + c.leftOffset - 0.01f);
        Steps({obstacle});
        EXPECT_FALSE(launched());
        SetScreenRight(waitAt - X0 + c.leftOffset + 0.01f);
        obstacle->Run(dt);
        EXPECT_TRUE(launched());
        EXPECT_NEAR(obstacle->GetVelocity().x, -c.speed, 1e-4f);
        EXPECT_TRUE(obstacle->ShouldUnspawnOOB());
        Clear(hero, {obstacle});

        // A hero without speed never arrives: it stays where it was put.
        SetScreenRight(0.0f);
        hero = SpawnRunner(20.0f, 0.0f, 0.0f);
        obstacle = ObjectSpawner::Instance()->SpawnLevelObject(c.kind, {X0 + 40.0f, 0.0f});
        ASSERT_NE(obstacle, nullptr);
        Steps({obstacle}, 3);
        EXPECT_NEAR(obstacle->GetPosition().x, X0 + 40.0f, 1e-3f);
        EXPECT_FALSE(launched());
        Clear(hero, {obstacle});

        // Put down on screen, it sets off at once, with no arrow.
        SetScreenRight(100.0f);
        hero = SpawnHero(20.0f);
        obstacle = ObjectSpawner::Instance()->SpawnLevelObject(c.kind, {X0 + 40.0f, 0.0f});
        ASSERT_NE(obstacle, nullptr);
        EXPECT_TRUE(launched());
        EXPECT_EQ(obstacle->GetArrow(), nullptr);
        Clear(hero, {obstacle});
    }
}

TEST_F(DeadlyObstacleTest, ALaunchedRocketShowsAndFliesStraightWithoutFalling) {
    Player* hero = SpawnHero(-20.0f);
    auto* rocket = Spawn<Rocket>("Rocket", 0.0f, 3.0f);
    ASSERT_NE(rocket, nullptr);
    ASSERT_TRUE(rocket->HasLaunched());
    EXPECT_TRUE(rocket->GetDisplayNode()->ActiveSelf());
    Steps({rocket}, 10);
    EXPECT_NEAR(rocket->GetPosition().y, 3.0f, 1e-4f);
    EXPECT_NEAR(rocket->GetPosition().x, X0 - 15.0f * 10 * dt, 1e-3f);
    Clear(hero, {rocket});
}

TEST_F(DeadlyObstacleTest, AWheelLandingAfterALongFallDipsTheCamera) {
    engine::SceneObject* cameraNode = engine::SceneObject::Find("GameCamera");
    ASSERT_NE(cameraNode, nullptr);
    auto* camera = cameraNode->GetComponent<GameCamera>();
    ASSERT_NE(camera, nullptr);
    // Under the game's gravity a fall of 0.35 s drops 2.45 units.
    struct Case {
        const char* kind;
        float height;
        bool dips;
    };
    const Case cases[] = {{"RollingLaserBig", 5.0f, true}, {"RollingLaserBig", 1.5f, false},
                          {"RollingLaser", 5.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " from " + std::to_string(c.height));
        SetScreenRight(1000.0f);
        game->SetGameCameraState(CameraState::Normal, 0.0f);
        ASSERT_EQ(camera->GetState(), CameraState::Normal);
        Player* hero = SpawnHero(-30.0f);
        auto* wheel = Spawn<Wheel>(c.kind, 0.0f, c.height);
        ASSERT_NE(wheel, nullptr);
        ASSERT_EQ(wheel->GetState(), Wheel::State::ROLL);
        // Its mass is its density over its disc.
        const float radius = wheel->GetRadius();
        EXPECT_NEAR(wheel->GetWheelMass(), wheel->GetBody()->GetMass(), 1e-4f);
        EXPECT_NEAR(wheel->GetWheelMass() / (3.1415927f * radius * radius), c.kind == std::string("RollingLaserBig") ? 1.5f : 1.0f,
                    1e-4f);
        EXPECT_EQ(wheel->IsBigWheel(), c.kind == std::string("RollingLaserBig"));
        float fell = 0.0f;
        int steps = 0;
        while (steps++ < 120) {
            Steps({wheel});
            if (wheel->GetState() == Wheel::State::FALL) fell = wheel->GetFallTime();
            if (fell > 0.0f && wheel->GetState() == Wheel::State::ROLL) break;
        }
        ASSERT_EQ(wheel->GetState(), Wheel::State::ROLL);
        EXPECT_EQ(fell > Wheel::HEAVY_LANDING_TIME, c.dips);
        EXPECT_EQ(camera->GetState() == CameraState::SwipeDown, c.dips);
        // Rolling on the ground it turns forwards: left, that is counter-clockwise.
        const float angle = wheel->GetRotateAngle();
        Steps({wheel}, 3);
        EXPECT_GT(wheel->GetRotateAngle(), angle);
        Clear(hero, {wheel});
    }
    game->SetGameCameraState(CameraState::Normal, 0.0f);
}

TEST_F(DeadlyObstacleTest, AnInvincibleHeroSetsOffABarrelWhichShakesAndCounts) {
    Player* hero = SpawnHero(0.0f, 0.3f);
    hero->StartInvincible(5.0f);
    LevelObject* barrel = ObjectSpawner::Instance()->SpawnLevelObject("Barrel", {X0, 0.0f});
    ASSERT_NE(barrel, nullptr);
    const int barrels = Record(RecordElement::DESTROY_BARREL);
    const int blasts = CountSpawned("Full_Explosion");
    Steps({barrel});
    EXPECT_TRUE(barrel->NeedUnspawn());
    EXPECT_EQ(Record(RecordElement::DESTROY_BARREL) - barrels, 1);
    EXPECT_EQ(CountSpawned("Full_Explosion") - blasts, 1);
    // Gone already: a shot in the same step sets off nothing more.
    static_cast<Barrel*>(barrel)->Explode();
    EXPECT_EQ(Record(RecordElement::DESTROY_BARREL) - barrels, 1);
    Clear(hero, {barrel});
}

TEST_F(DeadlyObstacleTest, AShotBarrelsBlastKillsTheEnemiesAroundItForTheBarrelAndNeverTheHero) {
    Player* hero = SpawnHero(-1.5f);
    LevelObject* barrel = ObjectSpawner::Instance()->SpawnLevelObject("Barrel", {X0, 0.0f});
    ASSERT_NE(barrel, nullptr);
    auto* near = Spawn<Alien>("StaticEnemy", 1.2f);
    auto* far = Spawn<Alien>("StaticEnemy", 12.0f);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    const int kills = Kills();

    // One shot is all its single hit point takes.
    ASSERT_TRUE(barrel->GetHit(1, Touch(*hero)));
    Steps({barrel});
    Explosion* blast = nullptr;
    ObjectSpawner* spawner = ObjectSpawner::Instance();
    for (auto* node = spawner->GetDynamicLevelObjectList().First(); node != nullptr; node = node->Next()) {
        if (auto* found = dynamic_cast<Explosion*>(node->value); found != nullptr && found->GetName() == "Full_Explosion") {
            blast = found;
        }
    }
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->GetMode(), Explosion::EMODE::PLAYER);
    EXPECT_EQ(blast->GetDamage(), 5);
    // Its clip opens the box; the blast and the aliens take their steps.
    auto* clip = blast->GetSceneNode()->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(clip, nullptr);
    for (int i = 0; i < 20; ++i) {
        clip->Update(dt);
        Steps({blast, near, far});
    }
    EXPECT_FALSE(near->IsAlive());
    EXPECT_TRUE(far->IsAlive());
    EXPECT_EQ(blast->GetNumKilled(), 1);
    EXPECT_EQ(Kills() - kills, 1);
    // The kill is the barrel's: blood on the camera.
    EXPECT_EQ(game->GetBloodSplatterMask() & 7, 7);
    EXPECT_TRUE(hero->IsAlive());
    Clear(hero, {blast, near, far});
}

}  // namespace
}  // namespace gromble::test
