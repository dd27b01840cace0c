// The bomber, the biker, the spider and the net thrower with its net, spawned from the game's data onto real
// ground: fuses and blasts, the rider thrown off his bike, the ballistic tests that decide a leap or a throw,
// the face hug and the net.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyCourse.h"
#include "actors/BikerEnemy.h"
#include "actors/BomberEnemy.h"
#include "actors/CombatRules.h"
#include "actors/Net.h"
#include "actors/NetThrowerEnemy.h"
#include "actors/Spider.h"

namespace gromble::test {
namespace {

using physics::Vector2;

constexpr float X0 = 9000.0f;
constexpr float RUN = 8.0f;

class ChaserTest : public EnemyCourseTest {
protected:
    ChaserTest() : EnemyCourseTest(X0) {}
    Player* Hero(float x, float y = 0.0f) {
        Player* hero = SpawnHero(x, y);
        hero->SetTargetSpeed(RUN);
        return hero;
    }
    // Steps until done or the count runs out; whether it got done.
    bool StepsUntil(std::vector<LevelObject*> actors, const std::function<bool()>& done, int count = 300) {
        for (int i = 0; i < count && !done(); ++i) Steps(actors);
        return done();
    }
};

TEST_F(ChaserTest, ABomberLightsItsFuseAtItsMeetTimeRunsAtTheHeroAndBlowsUp) {
    BomberEnemy* bomber = Spawn<BomberEnemy>("BomberEnemy", 0.0f);
    ASSERT_NE(bomber, nullptr);
    Player* hero = Hero(-60.0f);
    Steps({bomber}, 5);
    EXPECT_EQ(bomber->GetState(), BomberEnemy::State::IDLE);
    EXPECT_FALSE(bomber->IsFuseBurning());
    // 1 s at 8 + 5: 13 units.
    hero->SetPosition({bomber->GetPosition().x - 12.5f, 0.0f});
    Steps({bomber});
    ASSERT_EQ(bomber->GetState(), BomberEnemy::State::CHASE);
    EXPECT_TRUE(bomber->IsFuseBurning());
    EXPECT_EQ(bomber->GetDirection(), -1);
    hero->SetPosition({bomber->GetPosition().x - 100.0f, 0.0f});
    Steps({bomber}, 2);
    EXPECT_NEAR(bomber->GetUserVelocity().x, -5.0f, 1e-3f);

    const int blasts = CountSpawned("Half_Explosion");
    int steps = 1;
    while (!bomber->NeedUnspawn() && steps < 400) {
        Steps({bomber});
        ++steps;
    }
    EXPECT_NEAR(static_cast<float>(steps) * dt, 2.0f, 2.0f * dt) << "its 2 s fuse";
    EXPECT_EQ(CountSpawned("Half_Explosion") - blasts, 1);
    Clear(hero, {bomber});
}

TEST_F(ChaserTest, ABomberMetInTheAirWaitsForTheGroundAndLandsChasing) {
    Player* hero = Hero(-5.0f);
    BomberEnemy* bomber = Spawn<BomberEnemy>("BomberEnemy", 0.0f, 4.0f);
    ASSERT_NE(bomber, nullptr);
    Steps({bomber});
    EXPECT_EQ(bomber->GetState(), BomberEnemy::State::FALL);
    EXPECT_FALSE(bomber->IsFuseBurning()) << "its meet time counts only on the ground";
    ASSERT_TRUE(StepsUntil({bomber}, [&] { return bomber->IsFuseBurning(); }));
    EXPECT_EQ(bomber->GetState(), BomberEnemy::State::CHASE);

    // Knocked into the air while chasing, it lands facing the hero and runs on.
    bomber->SetDirection(1);
    bomber->Move({bomber->GetPosition().x, 3.0f});
    // The step after the lift still stands on the last step's ground; the next one falls.
    Steps({bomber}, 2);
    EXPECT_EQ(bomber->GetState(), BomberEnemy::State::FALL);
    ASSERT_TRUE(StepsUntil({bomber}, [&] { return bomber->GetState() == BomberEnemy::State::CHASE; }));
    EXPECT_EQ(bomber->GetDirection(), -1);
    Clear(hero, {bomber});
}

TEST_F(ChaserTest, AShotBomberBlowsUpRightAfterTheStep) {
    BomberEnemy* bomber = Spawn<BomberEnemy>("BomberEnemy", 0.0f);
    ASSERT_NE(bomber, nullptr);
    Steps({bomber}, 3);
    const int blasts = CountSpawned("Half_Explosion");
    EXPECT_TRUE(bomber->GetHit(1, {}));
    EXPECT_FALSE(bomber->GetHit(1, {}));
    Steps({bomber});
    EXPECT_EQ(CountSpawned("Half_Explosion") - blasts, 1) << "one blast however often it is hit";
    Steps({bomber}, 3);
    EXPECT_EQ(CountSpawned("Half_Explosion") - blasts, 1);
    Clear(nullptr, {bomber});
}

TEST_F(ChaserTest, TheFirstHitThrowsTheBikerOffOnceAndTheSecondKillsHim) {
    BikerEnemy* biker = Spawn<BikerEnemy>("BikerEnemy", 0.0f);
    ASSERT_NE(biker, nullptr);
    ASSERT_NE(biker->GetBikeNode(), nullptr);
    EXPECT_EQ(biker->GetWheelNodes().size(), 2u);
    ASSERT_EQ(biker->GetBody()->GetNumShapes(), 2);
    Player* hero = Hero(-60.0f);
    Steps({biker}, 5);
    // 1.5 s at 8 + 7: 22.5 units.
    hero->SetPosition({biker->GetPosition().x - 22.0f, 0.0f});
    Steps({biker});
    EXPECT_EQ(biker->GetState(), BikerEnemy::State::RUN);
    hero->SetPosition({biker->GetPosition().x - 200.0f, 0.0f});
    Steps({biker}, 10);
    EXPECT_NEAR(biker->GetUserVelocity().x, -7.0f, 1e-3f);
    // Riding left, his wheels turn anticlockwise, and the picture follows at the frame's ratio.
    EXPECT_GT(biker->GetWheelRotateAngle(), 0.0f);
    biker->SyncPosition(1.0f);
    EXPECT_NEAR(biker->GetWheelNodes()[0].Get()->GetTransform().LocalRotation(),
                biker->GetWheelRotateAngle() * BikerEnemy::RADIANS_TO_DEGREES, 1e-2f);

    // Two hits in one step throw him off once.
    EXPECT_FALSE(biker->GetHit(1, {}));
    EXPECT_FALSE(biker->GetHit(5, {}));
    Steps({biker});
    EXPECT_FALSE(biker->IsOnBike());
    EXPECT_EQ(biker->GetState(), BikerEnemy::State::JUMP);
    EXPECT_EQ(biker->GetBody()->GetNumShapes(), 1) << "the bike's shape went back";
    EXPECT_FALSE(biker->GetBikeNode()->ActiveSelf());
    EXPECT_GT(biker->GetBody()->GetVelocity().y, 0.0f);
    EXPECT_TRUE(biker->IsUntouchable());
    EXPECT_FALSE(biker->GetHit(1, {})) << "untouchable for a moment";
    EXPECT_FALSE(biker->NeedUnspawn());

    // He lands and runs on foot, slower; after his half second a hit kills him, and only once.
    ASSERT_TRUE(StepsUntil({biker}, [&] { return !biker->IsUntouchable(); }));
    ASSERT_TRUE(StepsUntil({biker}, [&] { return biker->GetState() == BikerEnemy::State::RUN; }));
    Steps({biker}, 2);
    EXPECT_NEAR(biker->GetUserVelocity().x, -3.5f, 1e-3f);
    EXPECT_TRUE(biker->GetHit(1, {}));
    EXPECT_FALSE(biker->GetHit(1, {}));
    Clear(hero, {biker});
}

TEST_F(ChaserTest, ASpiderLeapsOnlyWhenItsJumpMeetsTheHerosHead) {
    Spider* spider = Spawn<Spider>("Spider", 0.0f);
    ASSERT_NE(spider, nullptr);
    Steps({spider}, 5);
    ASSERT_GT(spider->GetJumpTime(), 0.0f);
    const float jumpTime = spider->GetJumpTime();
    struct Case {
        const char* name;
        float timeShare;  // of its jump's rise, until they meet; the distance follows
        float heroY;
        float heroSpeed;
        bool leaps;
    };
    const Case cases[] = {
        {"low at his chest", 0.2f, 0.0f, RUN, true},
        {"at his head", 0.5f, 0.0f, RUN, true},
        {"over his head", 0.7f, 0.0f, RUN, false},
        {"too late: past the top of its leap", 1.1f, 0.0f, RUN, false},
        {"hero high above", 0.5f, 4.0f, RUN, false},
        {"hero running away as fast", 0.5f, 0.0f, -4.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float closing = c.heroSpeed + 4.0f;
        const float distance = c.timeShare * jumpTime * (closing > 0.0f ? closing : RUN + 4.0f);
        Player* hero = Hero(spider->GetPosition().x - X0 - distance, c.heroY);
        hero->GetBody()->SetVelocity({c.heroSpeed, 0.0f});
        EXPECT_EQ(spider->CanJump(hero->GetPosition()), c.leaps);
        hero->Unspawn();
        GameTestPeer::SetPlayer(*game, nullptr);
    }
    // Behind the hero it never leaps.
    Player* hero = Hero(spider->GetPosition().x - X0 + 0.5f);
    hero->GetBody()->SetVelocity({RUN, 0.0f});
    EXPECT_FALSE(spider->CanJump(hero->GetPosition()));
    Clear(hero, {spider});
}

TEST_F(ChaserTest, OnlyAFaceHitKillsAndTheSpiderThenHangsOnTheHero) {
    struct Case {
        const char* name;
        Vector2 spider;  // from the hero's feet
        bool face;
    };
    // The hero is 1.8 tall; the spider 0.8, reaching his face from 0.6 below the top of his head.
    const Case cases[] = {
        {"at his face", {0.5f, 0.5f}, true},
        {"at the top of his head", {0.5f, 1.8f}, true},
        {"above his head", {0.5f, 1.9f}, false},
        {"at his feet", {0.5f, 0.0f}, false},
        {"at his back", {-0.5f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player* hero = Hero(0.0f);
        Spider* spider = Spawn<Spider>("Spider", c.spider.x, c.spider.y);
        ASSERT_NE(spider, nullptr);
        EXPECT_EQ(spider->IsHitPlayerFace(), c.face);
        spider->CollisionCheck(Touch(*hero, {1.0f, 0.0f}));
        EXPECT_EQ(hero->IsAlive(), !c.face);
        EXPECT_FALSE(spider->NeedUnspawn());
        EXPECT_EQ(spider->IsHugPending(), c.face);
        Clear(hero, {spider});
    }

    // The hug: tilted towards its facing, it rides on the hero for its 1.5 s, then drops off.
    Player* hero = Hero(0.0f);
    Spider* spider = Spawn<Spider>("Spider", 0.5f, 0.5f);
    ASSERT_NE(spider, nullptr);
    spider->SetDirection(-1);
    spider->CollisionCheck(Touch(*hero, {1.0f, 0.0f}));
    Steps({spider});
    ASSERT_EQ(spider->GetState(), Spider::State::HUG_FACE);
    EXPECT_FALSE(spider->GetBody()->IsEnabled());
    EXPECT_FLOAT_EQ(spider->GetDisplayNode()->GetTransform().LocalRotation(), -60.0f);
    hero->SetPosition({hero->GetPosition().x + 2.0f, 0.0f});
    Steps({spider});
    EXPECT_NEAR(spider->GetPosition().x - hero->GetPosition().x, spider->GetHugOffset().x, 1e-4f);
    int held = 2;
    while (spider->GetState() == Spider::State::HUG_FACE && held < 200) {
        Steps({spider});
        ++held;
    }
    EXPECT_NEAR(static_cast<float>(held) * dt, 1.5f, 2.0f * dt);
    EXPECT_EQ(spider->GetState(), Spider::State::FALL);
    EXPECT_TRUE(spider->GetBody()->IsEnabled());
    EXPECT_FLOAT_EQ(spider->GetDisplayNode()->GetTransform().LocalRotation(), 0.0f);
    Clear(hero, {spider});
}

TEST_F(ChaserTest, AThrowerThrowsOnlyWhenTheNetMeetsTheHero) {
    NetThrowerEnemy* thrower = Spawn<NetThrowerEnemy>("NetThrowerEnemy", 0.0f);
    ASSERT_NE(thrower, nullptr);
    Steps({thrower}, 5);
    ASSERT_GT(thrower->GetThrowTime(), 0.0f);
    const float throwTime = thrower->GetThrowTime();
    const float speedX = 12.0f * std::cos(35.0f * NetThrowerEnemy::DEGREES_TO_RADIANS);
    const float gunX = thrower->GetGunPointOffset().x;
    struct Case {
        const char* name;
        int facing;
        float timeShare;  // of the net's rise until it meets him
        float heroY;
        float target;
        bool throws;
    };
    const Case cases[] = {
        {"at the gun point", -1, 0.0f, 0.0f, RUN, true},
        {"on the way up", -1, 0.5f, 0.0f, RUN, true},
        {"near the top of the throw", -1, 0.95f, 0.0f, RUN, true},
        {"too late", -1, 1.2f, 0.0f, RUN, false},
        {"hero in the air", -1, 0.5f, 3.0f, RUN, false},
        {"facing right, the hero as fast as the net", 1, 0.5f, 0.0f, speedX, false},
        {"facing right, faster than the hero", 1, 0.5f, 0.0f, 4.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        thrower->SetDirection(c.facing);
        // Facing left the net flies to meet him; facing right it catches him up from behind.
        const float gap = c.facing == -1 ? c.timeShare * throwTime * (c.target + speedX)
                                         : -c.timeShare * throwTime * std::max(speedX - c.target, 1.0f);
        const float heroX = thrower->GetPosition().x + gunX * static_cast<float>(c.facing) - gap;
        Player* hero = Hero(heroX - X0, c.heroY);
        hero->SetTargetSpeed(c.target);
        EXPECT_EQ(thrower->CanShoot(hero->GetPosition()), c.throws);
        hero->Unspawn();
        GameTestPeer::SetPlayer(*game, nullptr);
    }
    Clear(nullptr, {thrower});
}

TEST_F(ChaserTest, AThrownNetCatchesAPlainHeroPassesAnInvincibleOneAndTheThrowerWaits) {
    for (const bool invincible : {false, true}) {
        SCOPED_TRACE(invincible ? "invincible hero" : "plain hero");
        NetThrowerEnemy* thrower = Spawn<NetThrowerEnemy>("NetThrowerEnemy", 0.0f);
        ASSERT_NE(thrower, nullptr);
        Steps({thrower}, 3);
        Player* hero = Hero(-2.0f);
        if (invincible) {
            hero->StartInvincible(10.0f);
            // As his own next step would set it: what an invincible hero's body meets.
            hero->GetBody()->SetMask(CombatRules::HERO_INVINCIBLE_MASK);
        }
        const int nets = CountSpawned("Net");
        Steps({thrower});
        ASSERT_EQ(CountSpawned("Net") - nets, 1) << "a throw at a hero close in front";
        EXPECT_EQ(thrower->GetDirection(), -1);
        Net* net = nullptr;
        for (auto* node = ObjectSpawner::Instance()->GetDynamicLevelObjectList().First(); node; node = node->Next()) {
            if (auto* found = dynamic_cast<Net*>(node->value); found != nullptr && !found->NeedUnspawn()) net = found;
        }
        ASSERT_NE(net, nullptr);
        EXPECT_LT(net->GetVelocity().x, 0.0f);
        EXPECT_GT(net->GetVelocity().y, 0.0f);
        // It waits its 2 s before the next throw, whatever the hero does.
        int waited = 0;
        for (; waited < 200 && CountSpawned("Net") - nets == 1; ++waited) {
            Steps({thrower, net});
            if (hero->IsAlive()) hero->SetPosition({X0 - 2.0f, 0.0f});
        }
        EXPECT_EQ(net->IsAttached(), !invincible);
        EXPECT_EQ(hero->IsAlive(), invincible);
        if (invincible) {
            EXPECT_NEAR(static_cast<float>(waited) * dt, 2.0f, 3.0f * dt);
        }
        for (auto* node = ObjectSpawner::Instance()->GetDynamicLevelObjectList().First(); node; node = node->Next()) {
            if (dynamic_cast<Net*>(node->value) != nullptr) node->value->MarkUnspawn();
        }
        Clear(hero, {thrower});
    }
}

}  // namespace
}  // namespace gromble::test
