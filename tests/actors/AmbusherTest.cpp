// The enemies that lie in wait, spawned from the game's own data on real ground: the digger coming up just before
// the hero arrives, the hanger dropping to rest above the ground, and the hammer swinger's reach and swing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HazardCourse.h"
#include "actors/Ambushers.h"
#include "actors/HitBoxHolder.h"
#include "engine/anim/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneObject.h"

namespace gromble::test {
namespace {

using physics::Vector2;

class AmbusherTest : public HazardCourseTest {};

// --- digger ---

TEST_F(AmbusherTest, TheDiggerStartsDiggingByItsPilesAndTheHerosArrival) {
    // The shipped digger: 4 piles, 0.35 s a pile, a 0.6 s rise and a meet time of 0.3 s: it starts when the hero is
    // less than 0.6 + 3 x 0.35 + 0.3 = 1.95 s away (plus the section's offset), never for a hero without speed.
    struct Case {
        const char* name;
        float distance;  // of the hero before the digger
        float targetSpeed;
        const char* offset;  // the section's first property
        bool plays;
        bool digs;
    };
    const Case cases[] = {
        {"just inside", 19.4f, 10.0f, nullptr, true, true},
        {"just outside", 19.6f, 10.0f, nullptr, true, false},
        {"the offset widens it", 29.4f, 10.0f, "1", true, true},
        {"a negative offset narrows it", 9.6f, 10.0f, "-1", true, false},
        {"a hero past it", -5.0f, 10.0f, nullptr, true, true},
        {"a hero without speed", 1.0f, 0.0f, nullptr, true, false},
        {"a hero going back", 1.0f, -10.0f, nullptr, true, false},
        {"a hero who does not play", 1.0f, 10.0f, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> properties;
        if (c.offset != nullptr) properties.emplace_back(c.offset);
        auto* digger = SpawnWith<DiggerEnemy>("DiggerEnemy", 0.0f, 0.0f, properties);
        ASSERT_NE(digger, nullptr);
        ASSERT_EQ(digger->GetNumDirtPiles(), 4);
        Player* hero = c.plays ? SpawnRunner(-c.distance, 0.0f, c.targetSpeed) : nullptr;
        Steps({digger});
        EXPECT_EQ(digger->GetState() == DiggerEnemy::State::DIG, c.digs);
        Clear(hero, {digger});
    }
}

TEST_F(AmbusherTest, TheDiggerRisesItsMeetTimeBeforeTheHeroArrivesAndIsUntouchableWhileDigging) {
    auto* digger = Spawn<DiggerEnemy>("DiggerEnemy", 0.0f);
    ASSERT_NE(digger, nullptr);
    physics::Body* body = digger->GetBody();
    ASSERT_NE(body, nullptr);
    // Buried: nothing meets it, nothing shows but the piles it throws up.
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_EQ(body->GetMask(), 0);
    EXPECT_FALSE(digger->GetDisplayNode()->ActiveSelf());
    EXPECT_FALSE(digger->GetGroundMaskNode()->ActiveSelf());
    for (int pile = 0; pile < 4; ++pile) EXPECT_FALSE(digger->GetDirtPile(pile)->ActiveSelf());

    Player* hero = SpawnRunner(-40.0f, 0.0f, 10.0f);
    const float arrival = 4.0f;  // seconds until he reaches it
    float now = 0.0f;
    float digAt = -1.0f, riseAt = -1.0f, upAt = -1.0f;
    int lastPile = -1;
    while (now < arrival && digger->GetState() != DiggerEnemy::State::IDLE) {
        const auto before = digger->GetState();
        RunHeroStep(*hero, {digger});
        now += dt;
        const auto after = digger->GetState();
        if (before != after && after == DiggerEnemy::State::DIG) digAt = now;
        if (before != after && after == DiggerEnemy::State::RISE) riseAt = now;
        if (after == DiggerEnemy::State::IDLE) upAt = now;
        if (after == DiggerEnemy::State::DIG) {
            // Piles come one after another, each fading in, the earlier ones staying.
            EXPECT_GE(digger->GetCurDirtPile(), lastPile);
            lastPile = digger->GetCurDirtPile();
            EXPECT_TRUE(digger->GetDirtPile(lastPile)->ActiveSelf());
            EXPECT_EQ(body->GetMask(), 0);
            EXPECT_FALSE(body->IsEnabled());
        }
        if (after == DiggerEnemy::State::RISE) {
            // Coming up: the hero and his shots can touch it, nothing pushes it, and its display climbs.
            EXPECT_TRUE(body->IsEnabled());
            EXPECT_EQ(body->GetMask(), DiggerEnemy::RISE_MASK);
            EXPECT_EQ(body->GetMass(), 0.0f);
            EXPECT_EQ(digger->GetCurDirtPile(), 3);
            EXPECT_TRUE(digger->GetDisplayNode()->ActiveSelf());
            EXPECT_GE(body->GetScale().x, DiggerEnemy::MIN_RISE_SCALE - 1e-6f);
            EXPECT_GT(digger->GetDisplayNodeOffsetY(), 0.0f);
        }
    }
    ASSERT_GT(digAt, 0.0f);
    ASSERT_GT(riseAt, 0.0f);
    ASSERT_GT(upAt, 0.0f);
    // Three piles dug, then the rise: standing fully up meetTime (0.3 s) before the hero gets there.
    EXPECT_NEAR(riseAt - digAt, 3 * 0.35f, 2 * dt);
    EXPECT_NEAR(upAt - riseAt, 0.6f, 2 * dt);
    EXPECT_NEAR(arrival - upAt, 0.3f, 2 * dt);
    EXPECT_EQ(body->GetMask(), DiggerEnemy::NORMAL_MASK);
    EXPECT_EQ(body->GetMass(), 1.0f);
    EXPECT_EQ(body->GetGravityScale(), 1.0f);
    EXPECT_FLOAT_EQ(body->GetScale().x, 1.0f);
    EXPECT_EQ(digger->GetDisplayNodeOffsetY(), 0.0f);
    EXPECT_FLOAT_EQ(digger->GetDirtPileAlpha(3), 1.0f);
    for (int pile = 0; pile < 4; ++pile) EXPECT_FALSE(digger->GetDirtPile(pile)->ActiveSelf());

    // Up on its ground it stands; pushed off it, it falls.
    Steps({digger}, 3);
    EXPECT_EQ(digger->GetState(), DiggerEnemy::State::IDLE);
    digger->Move(digger->GetPosition() + Vector2{0.0f, 5.0f});
    Steps({digger}, 2);
    EXPECT_EQ(digger->GetState(), DiggerEnemy::State::FALL);
    Clear(hero, {digger});
}

TEST_F(AmbusherTest, TheDisplayIsSunkByTheRiseAndMirroredByItsFacing) {
    auto* digger = Spawn<DiggerEnemy>("DiggerEnemy", 0.0f);
    ASSERT_NE(digger, nullptr);
    Player* hero = SpawnRunner(-1.0f);
    Steps({digger});
    ASSERT_EQ(digger->GetState(), DiggerEnemy::State::DIG);
    while (digger->GetState() == DiggerEnemy::State::DIG) Steps({digger});
    // The display starts sunk by the body's height and climbs; half a step shows half the climb.
    const float sunk = digger->GetDisplayNodeOffsetY();
    EXPECT_NEAR(sunk, digger->GetTopOffset(), 1e-4f);
    Steps({digger});
    const float next = digger->GetDisplayNodeOffsetY();
    EXPECT_LT(next, sunk);
    digger->SyncPosition(0.5f);
    EXPECT_NEAR(digger->GetDisplayNode()->GetTransform().LocalPosition().y, -(sunk + next) * 0.5f, 1e-4f);

    digger->SetDirection(-1);
    EXPECT_LT(digger->GetDisplayNode()->GetTransform().LocalScale().x, 0.0f);
    digger->SetDirection(0);
    EXPECT_GT(digger->GetDisplayNode()->GetTransform().LocalScale().x, 0.0f);
    Clear(hero, {digger});
}

// --- hanger ---

TEST_F(AmbusherTest, TheHangerDropsOnlyWhenItsDropEndsAboveTheGround) {
    // Shipped: drops at 14 u/s, at least 0.4 s, meet time 0.2 s, 0.4 above the ground; its body hangs 1.1 below
    // its place. With the hero t seconds (less the meet time) away, the drop covers 14 x t / 2.
    struct Case {
        const char* name;
        float y;         // where it hangs
        float distance;  // of the hero before it, at 10 u/s
        float targetSpeed;
        bool drops;
    };
    const Case cases[] = {
        // t = 1.2 - 0.2 = 1 s: 7 units of drop, which need 7 + 1.1 + 0.4 = 8.5 above the ground.
        {"room for the drop", 8.5f, 12.0f, 10.0f, true},
        {"too low for it", 8.4f, 12.0f, 10.0f, false},
        // Past the meet time the drop is the shortest one, 0.4 s: 2.8 units.
        {"a hero close by", 4.3f, 1.0f, 10.0f, true},
        {"a hero close by, too low", 4.2f, 1.0f, 10.0f, false},
        {"a hero without speed", 9.0f, 1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* hanger = Spawn<HangerEnemy>("HangerEnemy", 0.0f, c.y);
        ASSERT_NE(hanger, nullptr);
        EXPECT_NEAR(hanger->GetDropHeight(), 1.1f, 1e-4f);
        Player* hero = SpawnRunner(-c.distance, 0.0f, c.targetSpeed);
        Steps({hanger});
        EXPECT_TRUE(hanger->HasDetectedGround());
        EXPECT_NEAR(hanger->GetGroundHeight(), 0.0f, 1e-4f);
        EXPECT_EQ(hanger->GetState() == HangerEnemy::State::DOWN, c.drops);
        if (c.drops) {
            EXPECT_GT(hanger->GetAccel(), 0.0f);
        }
        Clear(hero, {hanger});
    }
}

TEST_F(AmbusherTest, TheHangerComesToRestAboveTheGroundStaysAndClimbsAway) {
    auto* hanger = Spawn<HangerEnemy>("HangerEnemy", 0.0f, 9.0f);
    ASSERT_NE(hanger, nullptr);
    Player* hero = SpawnRunner(-30.0f, 0.0f, 10.0f);
    int steps = 0;
    while (hanger->GetState() != HangerEnemy::State::STAY && steps++ < 1000) RunHeroStep(*hero, {hanger});
    ASSERT_EQ(hanger->GetState(), HangerEnemy::State::STAY);
    // At rest with its body's bottom about groundOffset above the ground, as the hero reaches it.
    const float bottom = hanger->GetPosition().y + hanger->GetBottomOffset();
    EXPECT_GT(bottom, 0.0f);
    EXPECT_NEAR(bottom, 0.4f, 0.3f);
    EXPECT_NEAR(hero->GetPosition().x, hanger->GetPosition().x - 0.2f * 10.0f, 10.0f * 3 * dt);
    // The rope reaches from where it hung down to it.
    hanger->SyncPosition(1.0f);
    const engine::Transform& rope = hanger->GetRopeNode()->GetTransform();
    const float length = 9.0f - hanger->GetPosition().y;
    EXPECT_NEAR(rope.LocalScale().y, length, 1e-3f);
    EXPECT_NEAR(rope.LocalPosition().y, length * 0.5f, 1e-3f);

    // It stays its stop time, then climbs back and goes at its starting height.
    int stay = 0;
    while (hanger->GetState() == HangerEnemy::State::STAY) {
        Steps({hanger});
        ++stay;
    }
    EXPECT_NEAR(stay * dt, 1.2f, 2 * dt);
    EXPECT_EQ(hanger->GetState(), HangerEnemy::State::UP);
    steps = 0;
    while (!hanger->NeedUnspawn() && steps++ < 1000) Steps({hanger});
    EXPECT_TRUE(hanger->NeedUnspawn());
    EXPECT_GE(hanger->GetPosition().y, 9.0f - 1e-4f);
    Clear(hero, {hanger});
}

TEST_F(AmbusherTest, AHangerLandingOnALedgeStopsThereEarly) {
    // A ledge under it that its ray does not see: the ground is measured once, before the ledge is there.
    auto* hanger = Spawn<HangerEnemy>("HangerEnemy", 0.0f, 9.0f);
    ASSERT_NE(hanger, nullptr);
    Player* hero = SpawnRunner(-30.0f, 0.0f, 10.0f);
    Steps({hanger});
    ASSERT_TRUE(hanger->HasDetectedGround());
    AddLedge(-2.0f, 2.0f, 0.0f, 5.0f);
    int steps = 0;
    while (hanger->GetState() != HangerEnemy::State::STAY && steps++ < 1000) RunHeroStep(*hero, {hanger});
    ASSERT_EQ(hanger->GetState(), HangerEnemy::State::STAY);
    EXPECT_NEAR(hanger->GetPosition().y + hanger->GetBottomOffset(), 5.0f, 0.1f);
    EXPECT_EQ(hanger->GetVelocity().y, 0.0f);
    Clear(hero, {hanger});
}

// --- hammer swinger ---

TEST_F(AmbusherTest, TheSwingerSwingsAtAHeroOnItsOwnLevelWithinReach) {
    // Shipped: a reach of 3.5, and 0.35 s of a coming hero's run on top of it.
    struct Case {
        const char* name;
        Vector2 hero;  // from the swinger
        float targetSpeed;
        bool plays;
        bool attacks;
    };
    const Case cases[] = {
        {"coming, within reach and run", {-6.9f, 0.0f}, 10.0f, true, true},
        {"coming, beyond", {-7.1f, 0.0f}, 10.0f, true, false},
        {"coming without speed", {-3.4f, 0.0f}, 0.0f, true, true},
        {"level with it", {0.0f, 0.0f}, 10.0f, true, true},
        {"behind within reach", {3.4f, 0.0f}, 10.0f, true, true},
        {"behind, the run does not count", {3.6f, 0.0f}, 10.0f, true, false},
        {"a little higher", {-2.0f, 1e-4f}, 10.0f, true, false},
        {"a little lower", {-2.0f, -1e-4f}, 10.0f, true, false},
        {"not playing", {-2.0f, 0.0f}, 10.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* swinger = Spawn<HammerSwingerEnemy>("HammerSwingerEnemy", 0.0f);
        ASSERT_NE(swinger, nullptr);
        const Vector2 at = swinger->GetPosition();
        Player* hero = c.plays ? SpawnRunner(at.x - X0 + c.hero.x, at.y + c.hero.y, c.targetSpeed) : nullptr;
        EXPECT_EQ(swinger->ShouldAttack(at + c.hero), c.attacks);
        Clear(hero, {swinger});
    }
}

TEST_F(AmbusherTest, BothRestingOnOneFlatGroundTheSwingerSeesTheHeroOnItsLevel) {
    auto* swinger = Spawn<HammerSwingerEnemy>("HammerSwingerEnemy", 0.0f, 0.5f);
    ASSERT_NE(swinger, nullptr);
    Player* hero = SpawnHero(-3.0f, 0.5f);
    // Both drop onto the ground and settle there.
    for (int i = 0; i < 60; ++i) {
        Steps({swinger});
        hero->PostRun(dt);
    }
    EXPECT_LT(std::abs(hero->GetPosition().y - swinger->GetPosition().y), 1e-5f);
    EXPECT_TRUE(swinger->ShouldAttack(hero->GetPosition()));
    Clear(hero, {swinger});
}

TEST_F(AmbusherTest, ASwingHurtsThroughTheHammerOnlyAndTheSwingerCannotBeHurtWhileItSwings) {
    auto* swinger = Spawn<HammerSwingerEnemy>("HammerSwingerEnemy", 0.0f);
    ASSERT_NE(swinger, nullptr);
    Steps({swinger}, 3);
    ASSERT_EQ(swinger->GetState(), HammerSwingerEnemy::State::IDLE);
    physics::Body* hammer = swinger->GetHammerBody();
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->GetCategory(), Game::ENEMY_BULLET);
    EXPECT_EQ(hammer->GetMask(), Game::PLAYER | Game::BULLET);
    EXPECT_TRUE(hammer->IsSensor());
    EXPECT_FALSE(hammer->IsEnabled());
    // The chain ends at the hammer head as the template has it.
    ASSERT_NE(swinger->GetChainRenderer(), nullptr);
    const engine::Vector3 rest = swinger->GetChainRenderer()->GetPosition(1);

    Player* hero = SpawnHero(swinger->GetPosition().x - X0 - 2.0f, swinger->GetPosition().y);
    Steps({swinger});
    ASSERT_EQ(swinger->GetState(), HammerSwingerEnemy::State::ATTACK);
    EXPECT_EQ(swinger->GetDirection(), -1);
    EXPECT_TRUE(swinger->IsInvincible());
    // A shot does nothing now.
    EXPECT_FALSE(swinger->GetHit(1, Touch(*hero)));
    EXPECT_TRUE(swinger->IsAlive());

    // The swing: the hammer body follows the head while the clip lets it hurt.
    bool hammerHurt = false;
    bool headMoved = false;
    int frames = 0;
    ASSERT_NE(swinger->GetAnimator(), nullptr);
    while (swinger->GetState() == HammerSwingerEnemy::State::ATTACK && frames++ < 200) {
        // Its clip plays by the frame, as the engine steps every animator.
        swinger->GetAnimator()->Update(dt);
        Steps({swinger});
        swinger->PostUpdate();
        if (hammer->IsEnabled()) {
            hammerHurt = true;
            const Vector2 head = swinger->GetHitObjectPosition();
            EXPECT_NEAR(hammer->GetPosition().x, head.x, 1e-4f);
            EXPECT_NEAR(hammer->GetPosition().y, head.y, 1e-4f);
        }
        const engine::Vector3 end = swinger->GetChainRenderer()->GetPosition(1);
        if (end.x != rest.x || end.y != rest.y) headMoved = true;
    }
    EXPECT_TRUE(hammerHurt);
    EXPECT_TRUE(headMoved);
    ASSERT_EQ(swinger->GetState(), HammerSwingerEnemy::State::IDLE);
    EXPECT_FALSE(hammer->IsEnabled());
    EXPECT_FALSE(swinger->IsInvincible());
    // It waits before the next swing, even with the hero in reach.
    EXPECT_NEAR(swinger->GetTimer(), 1.2f, 1e-4f);
    Steps({swinger});
    EXPECT_EQ(swinger->GetState(), HammerSwingerEnemy::State::IDLE);

    // Between swings a shot kills it, and a second shot of the same step counts no second kill.
    EXPECT_TRUE(swinger->GetHit(1, Touch(*hero)));
    EXPECT_FALSE(swinger->GetHit(1, Touch(*hero)));

    // Gone, it takes its hammer out of the world.
    ASSERT_TRUE(world->Contains(hammer));
    swinger->Unspawn();
    EXPECT_EQ(swinger->GetHammerBody(), nullptr);
    EXPECT_FALSE(world->Contains(hammer));
    GameTestPeer::SetPlayer(*game, nullptr);
    hero->Unspawn();
}

// --- touching the hero ---

TEST_F(AmbusherTest, TouchingAnAmbusherKillsAPlainHeroAndAnInvincibleOneKillsIt) {
    enum class Hero { PLAIN, INVINCIBLE, DEAD };
    struct Case {
        const char* kind;
        Hero hero;
        bool enemyDies;
        bool heroDies;
    };
    const Case cases[] = {
        {"DiggerEnemy", Hero::PLAIN, false, true},      {"DiggerEnemy", Hero::INVINCIBLE, true, false},
        {"DiggerEnemy", Hero::DEAD, false, true},       {"HangerEnemy", Hero::PLAIN, false, true},
        {"HangerEnemy", Hero::INVINCIBLE, true, false}, {"HangerEnemy", Hero::DEAD, false, true},
        {"HammerSwingerEnemy", Hero::PLAIN, false, true},
        {"HammerSwingerEnemy", Hero::INVINCIBLE, true, false},
        {"HammerSwingerEnemy", Hero::DEAD, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.hero == Hero::PLAIN ? ", plain" : c.hero == Hero::DEAD ? ", dead" : ", invincible"));
        auto* enemy = dynamic_cast<Character*>(ObjectSpawner::Instance()->SpawnLevelObject(c.kind, {X0, 6.0f}));
        ASSERT_NE(enemy, nullptr);
        Player* hero = SpawnHero(-20.0f);
        if (c.hero == Hero::INVINCIBLE) hero->StartInvincible(5.0f);
        if (c.hero == Hero::DEAD) hero->Die();
        enemy->CollisionCheck(Touch(*hero));
        enemy->CollisionCheck(Touch(*hero));
        EXPECT_EQ(!enemy->IsAlive(), c.enemyDies);
        EXPECT_EQ(!hero->IsAlive(), c.heroDies);
        Clear(hero, {enemy});
    }
}

}  // namespace
}  // namespace gromble::test
