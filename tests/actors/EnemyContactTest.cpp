// One table for the enemies' touch of the hero: every kind against an invincible, a plain and a dead hero,
// with who goes, whether the run counts a kill, and whether the hero survives.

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
#include "actors/Spider.h"
#include "actors/UFOPatrolEnemy.h"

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

}  // namespace
}  // namespace gromble::test
