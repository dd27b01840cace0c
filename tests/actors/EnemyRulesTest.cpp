// What the enemies share: when each kind's encounter with the coming hero starts, the meet-time offset a section
// gives it, the mirrored picture, the hit-point answer and the one rule of touching the hero.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnemyCourse.h"
#include "actors/Character.h"
#include "actors/EnemyRules.h"
#include "actors/Player.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

namespace gromble::test {
namespace {

using EnemyRules::Approach;
using EnemyRules::TouchKind;
using EnemyRules::TouchOutcome;

// Each kind's trigger with its own values fixed, so that one table can walk them all.
enum class Member { HOPPER, SAUCER, JUMPER, BOMBER, BIKER, SPIDER, DIGGER, HANGER };

bool Meets(Member member, const Approach& a, float meetTime) {
    switch (member) {
        case Member::HOPPER: return EnemyRules::HopperMeets(a, 2.0f, meetTime);  // hops at 2 towards him
        case Member::SAUCER: return EnemyRules::UFOPatrolMeets(a, meetTime);
        case Member::JUMPER: return EnemyRules::JumperMeets(a, meetTime);
        case Member::BOMBER: return EnemyRules::BomberMeets(a, 2.0f, meetTime);
        case Member::BIKER: return EnemyRules::BikerMeets(a, 2.0f, meetTime);
        case Member::SPIDER: return EnemyRules::SpiderMeets(a, 2.0f, meetTime);
        // Rises in 1 s and digs 0.25 s through each of 3 piles after the first: 1.5 s in all.
        case Member::DIGGER: return EnemyRules::DiggerMeets(a, meetTime, 1.0f, 0.25f, 3);
        // Drops 2 units, starting at 4 units a second, in no less than 0.5 s.
        case Member::HANGER: return EnemyRules::HangerMeets(a, meetTime, 0.5f, 4.0f, 2.0f);
    }
    return false;
}

TEST(EnemyRulesTest, EachKindMeetsTheComingHeroAtItsOwnEdge) {
    struct Case {
        const char* name;
        Member member;
        float distance;  // enemy x - hero x
        float target;    // the hero's target speed
        float meetTime;
        const char* offset;  // the section's first property, added to the meet time; none when empty
        bool fires;
    };
    const Case cases[] = {
        // Hopper and the chasers close in at 8 + 2: 10 units take exactly 1 s, and the test is strict.
        {"hopper at its meet time", Member::HOPPER, 10.0f, 8.0f, 1.0f, "", false},
        {"hopper a little before", Member::HOPPER, 10.0f, 8.0f, 1.0f, "0.01", true},
        {"hopper, a faster hop starts earlier", Member::HOPPER, 11.0f, 8.0f, 1.2f, "", true},
        {"hopper behind the hero", Member::HOPPER, -1.0f, 8.0f, 5.0f, "", false},
        {"hopper level with the hero", Member::HOPPER, 0.0f, 8.0f, 5.0f, "", false},
        {"bomber at its meet time", Member::BOMBER, 10.0f, 8.0f, 1.0f, "", false},
        {"bomber, an offset brings it on", Member::BOMBER, 10.0f, 8.0f, 0.5f, "0.6", true},
        {"bomber, a negative offset holds it", Member::BOMBER, 9.0f, 8.0f, 1.0f, "-0.2", false},
        {"biker just inside", Member::BIKER, 9.9f, 8.0f, 1.0f, "", true},
        {"biker behind", Member::BIKER, -0.5f, 8.0f, 1.0f, "", false},
        {"spider just inside", Member::SPIDER, 9.9f, 8.0f, 1.0f, "", true},
        {"spider at its edge", Member::SPIDER, 10.0f, 8.0f, 1.0f, "", false},
        // The saucer counts the hero's run alone.
        {"saucer at its meet time", Member::SAUCER, 8.0f, 8.0f, 1.0f, "", false},
        {"saucer just inside", Member::SAUCER, 7.9f, 8.0f, 1.0f, "", true},
        {"saucer behind", Member::SAUCER, -0.1f, 8.0f, 1.0f, "", false},
        // The jumper acts once he has passed as well.
        {"jumper at its meet time", Member::JUMPER, 8.0f, 8.0f, 1.0f, "", false},
        {"jumper just inside", Member::JUMPER, 7.9f, 8.0f, 1.0f, "", true},
        {"jumper passed", Member::JUMPER, -3.0f, 8.0f, 1.0f, "", true},
        {"jumper, a bad offset counts nothing", Member::JUMPER, 8.0f, 8.0f, 1.0f, "soon", false},
        // Digger: arrival 2 s, less its meet time, against its 1.5 s of rise and digging.
        {"digger at its edge", Member::DIGGER, 16.0f, 8.0f, 0.5f, "", false},
        {"digger inside", Member::DIGGER, 16.0f, 8.0f, 0.75f, "", true},
        {"digger passed", Member::DIGGER, -5.0f, 8.0f, 0.0f, "", true},
        // Hanger: a drop of t = 2 - 1 s covers 4 * 1 / 2 = 2 units, which just fits (inclusive).
        {"hanger at its edge", Member::HANGER, 16.0f, 8.0f, 1.0f, "", true},
        {"hanger a little early", Member::HANGER, 16.0f, 8.0f, 0.99f, "", false},
        {"hanger passed, its shortest drop", Member::HANGER, -5.0f, 8.0f, 0.0f, "", true},
        // No run, no encounter: before a run, at a restart, or a hero pushed back.
        {"hopper, hero not running", Member::HOPPER, 1.0f, 0.0f, 5.0f, "", false},
        {"saucer, hero not running", Member::SAUCER, 1.0f, 0.0f, 5.0f, "", false},
        {"jumper, hero not running", Member::JUMPER, 1.0f, 0.0f, 5.0f, "", false},
        {"jumper passed, hero not running", Member::JUMPER, -1.0f, 0.0f, 5.0f, "", false},
        {"bomber, hero running back", Member::BOMBER, 1.0f, -3.0f, 5.0f, "", false},
        {"biker, hero not running", Member::BIKER, 1.0f, 0.0f, 5.0f, "", false},
        {"spider, hero running back", Member::SPIDER, 1.0f, -1.0f, 5.0f, "", false},
        {"digger, hero not running", Member::DIGGER, 1.0f, 0.0f, 5.0f, "", false},
        {"hanger, hero not running", Member::HANGER, 1.0f, 0.0f, 5.0f, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> properties =
            std::string(c.offset).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.offset};
        const float meetTime = c.meetTime + EnemyRules::SectionMeetTimeOffset(properties);
        EXPECT_EQ(Meets(c.member, {100.0f + c.distance, 100.0f, c.target}, meetTime), c.fires);
    }
}

TEST(EnemyRulesTest, EnemiesClosingInAtNoSpeedNeverMeetTheHero) {
    // A chaser running away as fast as the hero runs, and a hop away from him that does not count.
    EXPECT_FALSE(EnemyRules::BomberMeets({110.0f, 100.0f, 8.0f}, -8.0f, 100.0f));
    EXPECT_FALSE(EnemyRules::SpiderMeets({110.0f, 100.0f, 8.0f}, -9.0f, 100.0f));
    EXPECT_TRUE(EnemyRules::HopperMeets({110.0f, 100.0f, 8.0f}, -5.0f, 1.26f));
    EXPECT_FALSE(EnemyRules::HopperMeets({110.0f, 100.0f, 8.0f}, -5.0f, 1.25f));
    // A hanger whose shortest drop takes no time never starts.
    EXPECT_FALSE(EnemyRules::HangerMeets({90.0f, 100.0f, 8.0f}, 0.0f, 0.0f, 4.0f, 2.0f));
    EXPECT_FALSE(EnemyRules::ArrivalTime({110.0f, 100.0f, 0.0f}).has_value());
    EXPECT_FLOAT_EQ(EnemyRules::ArrivalTime({90.0f, 100.0f, 8.0f}).value(), 0.0f);
}

TEST(EnemyRulesTest, TheSectionOffsetComesFromTheIndexedProperty) {
    const std::vector<std::string> jumper{"-1", "1.5"};
    EXPECT_FLOAT_EQ(EnemyRules::SectionMeetTimeOffset(jumper, 1), 1.5f);
    EXPECT_FLOAT_EQ(EnemyRules::SectionMeetTimeOffset(jumper, 2), 0.0f);
    EXPECT_FLOAT_EQ(EnemyRules::SectionMeetTimeOffset({"0.25", "3", "0"}), 0.25f);
    EXPECT_FLOAT_EQ(EnemyRules::SectionMeetTimeOffset({}), 0.0f);
}

TEST(EnemyRulesTest, TheDisplayMirrorsToTheFacingAndKeepsItsSize) {
    struct Case {
        float scaleX;
        int direction;
        float expected;
    };
    for (const Case c : {Case{2.0f, -1, -2.0f}, Case{-2.0f, -1, -2.0f}, Case{-2.0f, 1, 2.0f}, Case{-2.0f, 0, 2.0f}}) {
        engine::SceneObject* display = engine::SceneObject::Create("Display");
        display->GetTransform().SetLocalScale({c.scaleX, 3.0f, 1.0f});
        EnemyRules::FaceDisplay(display, c.direction);
        EXPECT_FLOAT_EQ(display->GetTransform().LocalScale().x, c.expected) << c.scaleX << " facing " << c.direction;
        EXPECT_FLOAT_EQ(display->GetTransform().LocalScale().y, 3.0f);
        display->Destroy();
    }
    EnemyRules::FaceDisplay(nullptr, -1);
}

// A bare enemy of the tests' own, to hold the rule apart from any kind.
class Dummy : public Character {};

TEST(EnemyRulesTest, HitPointsRunOutOnceAndAMarkedEnemyTakesNoHit) {
    struct Case {
        int hp;
        int damage;
        bool marked;
        bool answer;
        int hpAfter;
        int deaths;
    };
    const Case cases[] = {
        {3, 1, false, false, 2, 0},  // survives
        {3, 3, false, true, 0, 1},   // exactly used up
        {1, 1000, false, true, -999, 1},
        {0, 1, false, true, 0, 0},   // already spent: answers dead, changes nothing
        {-2, 1, false, true, -2, 0},
        {3, 5, true, false, 3, 0},   // marked for unspawning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << " damage " << c.damage << (c.marked ? " marked" : ""));
        Dummy enemy;
        enemy.Reset();
        if (c.marked) enemy.MarkUnspawn();
        int hp = c.hp;
        int deaths = 0;
        EXPECT_EQ(EnemyRules::TakeHit(enemy, hp, c.damage, [&] { ++deaths; }), c.answer);
        EXPECT_EQ(hp, c.hpAfter);
        EXPECT_EQ(deaths, c.deaths);
    }
}

constexpr float X0 = 5000.0f;

class EnemyTouchTest : public EnemyCourseTest {
protected:
    EnemyTouchTest() : EnemyCourseTest(X0) {}
};

enum class Hero { INVINCIBLE, PLAIN, DEAD };

TEST_F(EnemyTouchTest, TheHeroTouchDecidesWhoGoes) {
    struct Case {
        const char* name;
        TouchKind kind;
        bool spare;  // the kind holds back this touch of a vulnerable hero
        Hero hero;
        TouchOutcome outcome;
        bool enemyGoes;
        bool heroAlive;
    };
    const Case cases[] = {
        {"deadly, invincible hero", TouchKind::DEADLY, false, Hero::INVINCIBLE, TouchOutcome::DESTROYED, true, true},
        {"deadly, plain hero", TouchKind::DEADLY, false, Hero::PLAIN, TouchOutcome::KILLED_HERO, false, false},
        {"deadly, dead hero", TouchKind::DEADLY, false, Hero::DEAD, TouchOutcome::NOTHING, false, false},
        {"holding back, plain hero", TouchKind::DEADLY, true, Hero::PLAIN, TouchOutcome::NOTHING, false, true},
        {"holding back, invincible hero", TouchKind::DEADLY, true, Hero::INVINCIBLE, TouchOutcome::DESTROYED, true, true},
        {"harmless, invincible hero", TouchKind::HARMLESS, false, Hero::INVINCIBLE, TouchOutcome::DESTROYED, true, true},
        {"harmless, plain hero", TouchKind::HARMLESS, false, Hero::PLAIN, TouchOutcome::DESTROYED, true, true},
        {"harmless, dead hero", TouchKind::HARMLESS, false, Hero::DEAD, TouchOutcome::DESTROYED, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player* hero = SpawnHero(0.0f);
        if (c.hero == Hero::INVINCIBLE) hero->StartInvincible(5.0f);
        if (c.hero == Hero::DEAD) {
            ASSERT_TRUE(game->KillPlayer());
        }
        Dummy enemy;
        enemy.Reset();
        EnemyRules::TouchHooks hooks;
        if (c.spare) hooks.mayKill = [](LevelObject&, const Player&) { return false; };
        physics::CollisionInfo touch;
        touch.other = hero->GetBody();
        EXPECT_EQ(EnemyRules::TouchHero(enemy, touch, c.kind, hooks), c.outcome);
        EXPECT_EQ(enemy.NeedUnspawn(), c.enemyGoes);
        EXPECT_EQ(hero->IsAlive(), c.heroAlive);
        // A second touch in the same step by an enemy already gone hurts nobody.
        if (c.enemyGoes && c.hero != Hero::DEAD) {
            hero->StopInvincible();
            EXPECT_EQ(EnemyRules::TouchHero(enemy, touch, TouchKind::DEADLY), TouchOutcome::NOTHING);
            EXPECT_TRUE(hero->IsAlive());
        }
        hero->Unspawn();
        GameTestPeer::SetPlayer(*game, nullptr);
    }
}

TEST_F(EnemyTouchTest, OnlyTheHerosOwnBodyCountsAndTheKindChoosesItsEnd) {
    Player* hero = SpawnHero(0.0f);
    hero->StartInvincible(5.0f);
    Dummy enemy;
    enemy.Reset();
    physics::CollisionInfo nothing;
    EXPECT_EQ(EnemyRules::TouchHero(enemy, nothing), TouchOutcome::NOT_HERO);
    // A body of the hero's category that is not the hero (the air strike's bombs).
    Dummy other;
    other.Reset();
    other.Init(engine::SceneObject::Create("Other"), heroDefinition.get(), {}, {}, {X0, 5.0f}, 0.0f, {1.0f, 1.0f}, 0,
               nullptr);
    other.GetBody()->SetCategory(Game::PLAYER);
    physics::CollisionInfo bomb;
    bomb.other = other.GetBody();
    EXPECT_EQ(EnemyRules::TouchHero(enemy, bomb), TouchOutcome::NOT_HERO);
    EXPECT_FALSE(enemy.NeedUnspawn());

    static int ends = 0;
    ends = 0;
    EnemyRules::TouchHooks hooks;
    hooks.destroy = [](LevelObject&) {
        ++ends;
        return true;
    };
    physics::CollisionInfo touch;
    touch.other = hero->GetBody();
    EXPECT_EQ(EnemyRules::TouchHero(enemy, touch, TouchKind::DEADLY, hooks), TouchOutcome::DESTROYED);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(enemy.NeedUnspawn()) << "the kind's own end replaces the plain death";
    other.Unspawn();
    hero->Unspawn();
    GameTestPeer::SetPlayer(*game, nullptr);
}

}  // namespace
}  // namespace gromble::test
