// One table for the enemies' touch of the hero: every kind against an invincible, a plain and a dead hero,
// with who goes, whether the run counts a kill, and whether the hero survives; and one for the ambushers and
// the hazards against a hero who runs into them, dashes, slams down on them or is invincible.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyCourse.h"
#include "actors/BikerEnemy.h"
#include "actors/BomberEnemy.h"
#include "actors/HopperEnemy.h"
#include "actors/JumperEnemy.h"
#include "actors/Net.h"
#include "actors/NetThrowerEnemy.h"
#include "actors/Player.h"
#include "actors/Spider.h"
#include "actors/UFOPatrolEnemy.h"
#include "progression/RunRecord.h"

namespace gromble::test {
namespace {

constexpr float X0 = 11000.0f;

class EnemyContactTest : public EnemyCourseTest {
protected:
    EnemyContactTest() : EnemyCourseTest(X0) {}
};

enum class Hero { INVINCIBLE, PLAIN, DEAD };

TEST_F(EnemyContactTest, EveryKindTouchingTheHero) {
    struct Case {
        const char* kind;
        Hero hero;
        bool enemyGoes;
        bool heroAlive;
        int kills;           // reported to the run
        const char* blast;   // a level object its end leaves behind, if any
    };
    const Case cases[] = {
        // Hoppers and saucers never hurt him: any touch is their end, and a kill of the run.
        {"HopperEnemy", Hero::INVINCIBLE, true, true, 1, ""},
        {"HopperEnemy", Hero::PLAIN, true, true, 1, ""},
        {"HopperEnemy", Hero::DEAD, true, false, 1, ""},
        {"UFOPatrolEnemy", Hero::INVINCIBLE, true, true, 1, ""},
        {"UFOPatrolEnemy", Hero::PLAIN, true, true, 1, ""},
        {"UFOPatrolEnemy", Hero::DEAD, true, false, 1, ""},
        // The others kill a vulnerable hero, die quietly at an invincible one's touch, and leave a dead one be.
        {"JumperEnemy", Hero::INVINCIBLE, true, true, 0, ""},
        {"JumperEnemy", Hero::PLAIN, false, false, 0, ""},
        {"JumperEnemy", Hero::DEAD, false, false, 0, ""},
        {"BomberEnemy", Hero::INVINCIBLE, true, true, 0, "Half_Explosion"},
        {"BomberEnemy", Hero::PLAIN, false, false, 0, ""},
        {"BomberEnemy", Hero::DEAD, false, false, 0, ""},
        {"BikerEnemy", Hero::INVINCIBLE, true, true, 0, ""},
        {"BikerEnemy", Hero::PLAIN, false, false, 0, ""},
        {"BikerEnemy", Hero::DEAD, false, false, 0, ""},
        // The spider sits at his face here; elsewhere it does nothing to him (the spider's own test).
        {"Spider", Hero::INVINCIBLE, true, true, 0, ""},
        {"Spider", Hero::PLAIN, false, false, 0, ""},
        {"Spider", Hero::DEAD, false, false, 0, ""},
        {"NetThrowerEnemy", Hero::INVINCIBLE, true, true, 0, ""},
        {"NetThrowerEnemy", Hero::PLAIN, false, false, 0, ""},
        {"NetThrowerEnemy", Hero::DEAD, false, false, 0, ""},
        // The net never meets an invincible hero's body (the net's own test); it catches the others.
        {"Net", Hero::PLAIN, false, false, 0, ""},
        {"Net", Hero::DEAD, false, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.hero == Hero::INVINCIBLE ? ", invincible" : c.hero == Hero::PLAIN ? ", plain" : ", dead"));
        Player* hero = SpawnHero(0.0f);
        if (c.hero == Hero::INVINCIBLE) hero->StartInvincible(5.0f);
        if (c.hero == Hero::DEAD) {
            ASSERT_TRUE(game->KillPlayer());
        }
        LevelObject* enemy = Spawn<LevelObject>(c.kind, 0.5f, 0.5f);
        ASSERT_NE(enemy, nullptr);
        const int kills = Kills();
        const int blasts = std::string(c.blast).empty() ? 0 : CountSpawned(c.blast);
        // The touch comes from the hero's side of the enemy, inside a step.
        const physics::CollisionInfo touch = Touch(*hero, {1.0f, 0.0f});
        enemy->GetBody()->ReportCollision(hero->GetBody(), nullptr, touch.normal, {}, 0.0f);
        Steps({enemy});
        EXPECT_EQ(enemy->NeedUnspawn(), c.enemyGoes);
        EXPECT_EQ(hero->IsAlive(), c.heroAlive);
        EXPECT_EQ(Kills() - kills, c.kills);
        if (!std::string(c.blast).empty()) {
            EXPECT_EQ(CountSpawned(c.blast) - blasts, 1);
        }
        // A second touch changes nothing more.
        enemy->GetBody()->ReportCollision(hero->GetBody(), nullptr, touch.normal, {}, 0.0f);
        EXPECT_EQ(Kills() - kills, c.kills);
        Clear(hero, {enemy});
    }
}

// The ambushers and the hazards, touched by a hero who runs into them, dashes into them (which makes him
// invincible), slams down on them (which does not) or is invincible. The ambushers die silently; a dash breaks
// what an invincible hero breaks, and a rock broken by a dash counts for the run.
TEST_F(EnemyContactTest, AmbushersAndHazardsTouchingTheHero) {
    enum class Move { RUN, DASH, SLAM, INVINCIBLE };
    struct Case {
        const char* kind;
        Move move;
        bool goes;
        bool heroAlive;
        int obstaclesDestroyed;  // the run's record of obstacles broken while dashing
        int barrels;             // the run's record of barrels set off
        const char* blast;       // a level object its end leaves behind, if any
    };
    const Case cases[] = {
        // The ambushers kill a hero who is not invincible, and an invincible one kills them, reporting nothing.
        {"DiggerEnemy", Move::RUN, false, false, 0, 0, ""},
        {"DiggerEnemy", Move::DASH, true, true, 0, 0, ""},
        {"DiggerEnemy", Move::SLAM, false, false, 0, 0, ""},
        {"DiggerEnemy", Move::INVINCIBLE, true, true, 0, 0, ""},
        {"HangerEnemy", Move::RUN, false, false, 0, 0, ""},
        {"HangerEnemy", Move::DASH, true, true, 0, 0, ""},
        {"HangerEnemy", Move::SLAM, false, false, 0, 0, ""},
        {"HangerEnemy", Move::INVINCIBLE, true, true, 0, 0, ""},
        {"HammerSwingerEnemy", Move::RUN, false, false, 0, 0, ""},
        {"HammerSwingerEnemy", Move::DASH, true, true, 0, 0, ""},
        {"HammerSwingerEnemy", Move::SLAM, false, false, 0, 0, ""},
        {"HammerSwingerEnemy", Move::INVINCIBLE, true, true, 0, 0, ""},
        // Lasers and spikes: broken by an invincible hero, counted when he dashes.
        {"LaserSmall", Move::RUN, false, false, 0, 0, ""},
        {"LaserSmall", Move::DASH, true, true, 1, 0, ""},
        {"LaserSmall", Move::SLAM, false, false, 0, 0, ""},
        {"LaserSmall", Move::INVINCIBLE, true, true, 0, 0, ""},
        {"LongObstacle", Move::RUN, false, false, 0, 0, ""},
        {"LongObstacle", Move::DASH, true, true, 1, 0, ""},
        {"LongObstacle", Move::SLAM, false, false, 0, 0, ""},
        {"LongObstacle", Move::INVINCIBLE, true, true, 0, 0, ""},
        // The rocket bursts on him whatever he does, and kills him unless he is invincible.
        {"Rocket", Move::RUN, true, false, 0, 0, "Half_Explosion"},
        {"Rocket", Move::DASH, true, true, 0, 0, "Half_Explosion"},
        {"Rocket", Move::SLAM, true, false, 0, 0, "Half_Explosion"},
        {"Rocket", Move::INVINCIBLE, true, true, 0, 0, "Half_Explosion"},
        // The mine goes off under him whatever he does; its blast, which follows, decides who is hurt.
        {"Mine", Move::RUN, true, true, 0, 0, ""},
        {"Mine", Move::DASH, true, true, 0, 0, ""},
        {"Mine", Move::SLAM, true, true, 0, 0, ""},
        {"Mine", Move::INVINCIBLE, true, true, 0, 0, ""},
        // A barrel is only solid to a hero who is not invincible; an invincible one sets it off.
        {"Barrel", Move::RUN, false, true, 0, 0, ""},
        {"Barrel", Move::DASH, true, true, 0, 1, "Full_Explosion"},
        {"Barrel", Move::SLAM, false, true, 0, 0, ""},
        {"Barrel", Move::INVINCIBLE, true, true, 0, 1, "Full_Explosion"},
        // Rolling and standing laser wheels, as the lasers, but no count for a dash.
        {"RollingLaser", Move::RUN, false, false, 0, 0, ""},
        {"RollingLaser", Move::DASH, true, true, 0, 0, ""},
        {"RollingLaser", Move::SLAM, false, false, 0, 0, ""},
        {"RollingLaser", Move::INVINCIBLE, true, true, 0, 0, ""},
        {"RollingLaserBigStatic", Move::RUN, false, false, 0, 0, ""},
        {"RollingLaserBigStatic", Move::DASH, true, true, 0, 0, ""},
        {"RollingLaserBigStatic", Move::SLAM, false, false, 0, 0, ""},
        {"RollingLaserBigStatic", Move::INVINCIBLE, true, true, 0, 0, ""},
        // The rod never breaks: an invincible hero passes through it.
        {"ElectricRod", Move::RUN, false, false, 0, 0, ""},
        {"ElectricRod", Move::DASH, false, true, 0, 0, ""},
        {"ElectricRod", Move::SLAM, false, false, 0, 0, ""},
        {"ElectricRod", Move::INVINCIBLE, false, true, 0, 0, ""},
    };
    const char* moveNames[] = {"running", "dashing", "slamming", "invincible"};
    const auto record = [](RecordElement element) { return RunRecord::Instance().Get(element); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ", " + moveNames[static_cast<int>(c.move)]);
        // A slam is a fall from a jump, so that hero starts in the air.
        Player* hero = SpawnHero(0.0f, c.move == Move::SLAM ? 3.0f : 0.0f);
        switch (c.move) {
            case Move::RUN: break;
            case Move::DASH: hero->StartDash(1.0f, 0); break;
            case Move::SLAM:
                // His own steps find no ground under him and make it a jump; a swipe down then slams.
                for (int i = 0; i < 3 && hero->GetStateName() != "JUMP"; ++i) hero->Run(dt);
                hero->JumpDown();
                hero->Run(dt);
                break;
            case Move::INVINCIBLE: hero->StartInvincible(5.0f); break;
        }
        ASSERT_EQ(hero->IsDashing(), c.move == Move::DASH);
        ASSERT_EQ(hero->IsFastFalling(), c.move == Move::SLAM);
        ASSERT_EQ(hero->IsInvincible(), c.move == Move::DASH || c.move == Move::INVINCIBLE);
        LevelObject* enemy = Spawn<LevelObject>(c.kind, 0.5f, 0.5f);
        ASSERT_NE(enemy, nullptr);
        const int kills = Kills();
        const int destroyed = record(RecordElement::OBSTACLE_DESTROY);
        const int barrels = record(RecordElement::DESTROY_BARREL);
        const int blasts = std::string(c.blast).empty() ? 0 : CountSpawned(c.blast);
        const physics::CollisionInfo touch = Touch(*hero, {1.0f, 0.0f});
        enemy->GetBody()->ReportCollision(hero->GetBody(), nullptr, touch.normal, {}, 0.0f);
        Steps({enemy});
        EXPECT_EQ(enemy->NeedUnspawn(), c.goes);
        EXPECT_EQ(hero->IsAlive(), c.heroAlive);
        EXPECT_EQ(Kills() - kills, 0);
        EXPECT_EQ(record(RecordElement::OBSTACLE_DESTROY) - destroyed, c.obstaclesDestroyed);
        EXPECT_EQ(record(RecordElement::DESTROY_BARREL) - barrels, c.barrels);
        if (!std::string(c.blast).empty()) {
            EXPECT_EQ(CountSpawned(c.blast) - blasts, 1);
        }
        // A second touch changes nothing more.
        enemy->GetBody()->ReportCollision(hero->GetBody(), nullptr, touch.normal, {}, 0.0f);
        Steps({enemy});
        EXPECT_EQ(record(RecordElement::OBSTACLE_DESTROY) - destroyed, c.obstaclesDestroyed);
        EXPECT_EQ(record(RecordElement::DESTROY_BARREL) - barrels, c.barrels);
        if (!std::string(c.blast).empty()) {
            EXPECT_EQ(CountSpawned(c.blast) - blasts, 1);
        }
        Clear(hero, {enemy});
    }
}

}  // namespace
}  // namespace gromble::test
