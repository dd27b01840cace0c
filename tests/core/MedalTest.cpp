// Medals on the real game: the hero runs through them and collects them, once each; a thrown medal lands and
// settles; a pulled medal flies to the hero.

#include <algorithm>
#include <cmath>

#include "StandingHeroFixture.h"
#include "actors/Medal.h"
#include "actors/Player.h"
#include "core/GraphicProfiler.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "progression/GameSave.h"

namespace gromble::test {
namespace {

class MedalTest : public RunningHeroTest {
protected:
    Medal* SpawnMedal(const char* name, physics::Vector2 at) { return Spawn<Medal>(name, at); }
};

TEST_F(MedalTest, TheHeroRunsThroughMedalsInsteadOfStoppingAtThem) {
    const physics::Vector2 start = game->GetPlayerPosition();
    const int before = GameSave::Instance().MedalAmount();
    // A row at his chest height right ahead; solid medals used to stop him at the first one.
    for (int i = 0; i < 4; ++i) ASSERT_NE(SpawnMedal("Medal", {start.x + 3.0f + i, start.y + 1.0f}), nullptr);

    ASSERT_TRUE(WaitUntil([&] { return game->GetPlayerPosition().x > start.x + 12.0f; }))
        << "the hero was held up at x " << game->GetPlayerPosition().x;
    // The level's own medals may add to it; the row alone pays four.
    EXPECT_GE(GameSave::Instance().MedalAmount(), before + 4);
}

TEST_F(MedalTest, EachMedalPaysItsAmountOnceIntoTheSaveAndTheDashGauge) {
    // He stands still, so that nothing but the medals put on him can pay.
    GameTestPeer::SpeedController(*game).SetBaseSpeed(0.0f);
    Frame(60);
    Player* hero = game->GetPlayer();
    const physics::Vector2 at = game->GetPlayerPosition();
    const int before = GameSave::Instance().MedalAmount();
    const float dashBefore = hero->GetDashValue();

    Medal* small = SpawnMedal("Medal", {at.x, at.y + 1.0f});
    Medal* big = SpawnMedal("BigMedal", {at.x, at.y + 1.0f});
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(small->GetBody()->IsSensor());
    EXPECT_EQ(small->GetAmount(), 1);
    EXPECT_EQ(big->GetAmount(), 10);

    // Several steps of contact before the spawner takes them away: each still pays once.
    Frame(20);
    EXPECT_EQ(GameSave::Instance().MedalAmount(), before + 11);
    EXPECT_FLOAT_EQ(hero->GetDashValue(), std::min(dashBefore + 11.0f, static_cast<float>(hero->GetDashValueMax())));
    EXPECT_EQ(hero->GetPosition().x, at.x) << "a medal never pushes the hero";
}

TEST_F(MedalTest, AThrownMedalLandsOnTheGroundAndWaitsThereAsASensorAgain) {
    const physics::Vector2 hero = game->GetPlayerPosition();
    // Far ahead, so the hero does not reach it during the test.
    GameTestPeer::SpeedController(*game).SetBaseSpeed(0.0f);
    Medal* medal = SpawnMedal("Medal", {hero.x + 12.0f, hero.y + 1.0f});
    ASSERT_NE(medal, nullptr);
    medal->SetBurst(0.0f, 8.0f);
    physics::Body* body = medal->GetBody();
    EXPECT_FALSE(body->IsSensor());
    EXPECT_FALSE(body->IsStatic());
    EXPECT_FLOAT_EQ(medal->burstTime, 2.0f * 8.0f / game->GetGravity());

    ASSERT_TRUE(WaitUntil([&] { return body->IsStatic(); })) << "the medal never settled";
    EXPECT_TRUE(body->IsSensor());
    EXPECT_EQ(body->GetMask() & Game::ENVIRONMENT, 0);
    EXPECT_LT(medal->GetPosition().y, hero.y + 1.0f) << "it came down onto the ground";
    EXPECT_FALSE(medal->NeedUnspawn());
}

TEST_F(MedalTest, APulledMedalFliesToTheHeroAndIsCollected) {
    GameTestPeer::SpeedController(*game).SetBaseSpeed(0.0f);
    Frame(30);
    const physics::Vector2 hero = game->GetPlayerPosition();
    const int before = GameSave::Instance().MedalAmount();
    Medal* medal = SpawnMedal("Medal", {hero.x + 8.0f, hero.y + 4.0f});
    ASSERT_NE(medal, nullptr);
    medal->SetLockToPlayer(20.0f);
    EXPECT_FALSE(medal->GetBody()->IsStatic());
    ASSERT_TRUE(WaitUntil([&] { return GameSave::Instance().MedalAmount() == before + 1; }, 120));
}

}  // namespace
}  // namespace gromble::test
