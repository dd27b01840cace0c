// Medals on the real game: the hero runs through them and collects them, once each; a thrown medal lands and
// settles; a pulled medal flies to the hero.

#include <cmath>

#include "GameFixture.h"
#include "actors/Medal.h"
#include "actors/Player.h"
#include "core/GraphicProfiler.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "progression/GameSave.h"

namespace gromble::test {
namespace {

class MedalTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 1);
        if (!game->HasPlayer()) game->StartRun();
        Frame();
        ASSERT_TRUE(game->HasPlayer()) << "no hero in the run";
        // Let him land and reach his running speed first.
        Frame(60);
    }

    Medal* SpawnMedal(const char* name, physics::Vector2 at) {
        LevelObject* object = ObjectSpawner::Instance()->SpawnLevelObject(name, at);
        auto* medal = dynamic_cast<Medal*>(object);
        EXPECT_NE(medal, nullptr) << name << " is not a medal";
        return medal;
    }
    bool WaitUntil(const std::function<bool()>& done, int frames = 300) { return harness.RunUntil(done, frames); }
};

TEST_F(MedalTest, TheHeroRunsThroughMedalsAndEachPaysItsAmountOnce) {
    Player* hero = game->GetPlayer();
    const physics::Vector2 start = game->GetPlayerPosition();
    const int before = GameSave::Instance().MedalAmount();
    const float dashBefore = hero->GetDashValue();

    // One medal at his chest height a little ahead, a big one further on.
    Medal* small = SpawnMedal("Medal", {start.x + 3.0f, start.y + 1.0f});
    Medal* big = SpawnMedal("BigMedal", {start.x + 6.0f, start.y + 1.0f});
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(small->GetBody()->IsSensor());
    EXPECT_EQ(small->GetAmount(), 1);
    EXPECT_EQ(big->GetAmount(), 10);

    ASSERT_TRUE(WaitUntil([&] { return game->GetPlayerPosition().x > start.x + 9.0f; }))
        << "the hero was held up at x " << game->GetPlayerPosition().x;
    Frame(2);
    EXPECT_EQ(GameSave::Instance().MedalAmount(), before + 11) << "each medal pays once however long it touches";
    EXPECT_FLOAT_EQ(hero->GetDashValue(), std::min(dashBefore + 11.0f, static_cast<float>(hero->GetDashValueMax())));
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
