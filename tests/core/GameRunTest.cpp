/*
 * Moves a hero by hand along the x axis, one frame at a time, and checks what the game makes of
 * it: distances, the best-score panel, the firework show, the run clock and the player queries.
 * The tests of a run set a best distance, call RunTo and then read the results from the game and
 * from the UI manager's panels. Recording hangs on the static Game::EnableRecord, so those tests
 * assign it themselves before the first RunTo it should affect.
 */
#include "GameFixture.h"
#include "core/GraphicProfiler.h"
#include "physics/Constants.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

class GameRunTest : public GameTest {
protected:
    // Effect level 1 is the ground state because level 0 keeps the firework show from starting; a
    // test that wants no effects lowers it again itself.
    void SetUp() override {
        GameTest::SetUp();
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 1);
        GameTestPeer::SetSequence(*game, Game::SequenceType::NONE);
    }

    // The hero stands at x for the next frame (he has no body, so the steps leave him there).
    void RunTo(Player& hero, float x) {
        // The position goes in before the frame, so this very frame measures it. The expectations
        // that follow a RunTo count on that.
        hero.SetPosition({x, 0});
        Frame();
    }

    // Asked anew at each expectation, so the answer shows the panels as the latest frame left
    // them.
    const UIManager::HudPanels& Panels() const { return UIManager::Instance()->GetHudPanels(); }
};

TEST_F(GameRunTest, DistanceCountsForTheRecordsOnlyWhileRecording) {
    Player* hero = SetHero();
    GameTestPeer::SetBestDistance(*game, 300);

    // Recording starts off and is switched on halfway, which makes the two distances drift apart:
    // the run distance counts from the start, the normal one only from the switch.
    Game::EnableRecord = false;
    RunTo(*hero, 10.0f);
    RunTo(*hero, 8.0f);  // running back never lowers the farthest point
    EXPECT_FLOAT_EQ(game->GetRunDistance(), 10.0f);
    EXPECT_FLOAT_EQ(game->GetNormalRunDistance(), 0.0f) << "a tutorial run records nothing";
    EXPECT_FALSE(game->IsShowingFirework());

    Game::EnableRecord = true;
    RunTo(*hero, 25.0f);
    EXPECT_FLOAT_EQ(game->GetRunDistance(), 25.0f);
    // The farthest point was 10 when recording began, so 25 - 10 = 15 counts.
    EXPECT_FLOAT_EQ(game->GetNormalRunDistance(), 15.0f) << "only what was run while recording counts";
    EXPECT_TRUE(Panels().myBestScoreActive);
    // The panel counts down by the recorded distance: 300 - 15 = 285. Taking the full run distance
    // would give 275.
    EXPECT_EQ(Panels().myBestScoreDistance, 285);
    EXPECT_FALSE(Panels().friendTargetActive);
}

TEST_F(GameRunTest, PassingTheBestDistanceStartsOneFireworkShow) {
    // Without their pool every firework of the show is a fresh scene object that stays, so they can be counted.
    ObjectSpawner::Instance()->ClearTemplateDef("Firework");
    Player* hero = SetHero();
    Game::EnableRecord = true;
    GameTestPeer::SetBestDistance(*game, 300);
    // Just short of the best: the whole part of 299.9 is 299, so the panel still shows 300 - 299 =
    // 1 and no show may start.
    RunTo(*hero, 299.9f);
    EXPECT_FALSE(game->IsShowingFirework());
    EXPECT_EQ(Panels().myBestScoreDistance, 1) << "the best less the whole part of the distance";

    RunTo(*hero, 300.2f);
    EXPECT_TRUE(game->IsShowingFirework());
    EXPECT_FALSE(Panels().myBestScoreActive) << "past the best, the panel goes";
    // Another 39 frames beyond the best. A start decided afresh in each of them would leave more
    // fireworks than one show has.
    for (float x = 301.0f; x < 340.0f; x += 1.0f) RunTo(*hero, x);
    // The count below is only final once the show has ended, so the test waits for that, for at
    // most 600 frames.
    EXPECT_TRUE(harness.RunUntil([this] { return !game->IsShowingFirework(); }, 600));
    EXPECT_EQ(CountRoots("Firework"), Game::FIREWORK_COUNT) << "one show of fifteen, not one per frame past it";
}

TEST_F(GameRunTest, NoFireworkOnAFirstRunOrWithoutEffects) {
    struct Row {
        const char* what;
        int best;
        int effectLevel;
    };
    // Each row takes away one condition and keeps the other: effects without a best, then a best
    // of 300 without effects. The run to 400 would pass either best.
    for (const Row& row : {Row{"first run: no best yet", 0, 1}, Row{"effects off", 300, 0}}) {
        SCOPED_TRACE(row.what);
        GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, row.effectLevel);
        Game::EnableRecord = true;
        // The second row must not begin with the 400 already run in the first.
        GameTestPeer::ResetDistances(*game);
        Player* hero = SetHero();
        GameTestPeer::SetBestDistance(*game, row.best);
        RunTo(*hero, 0.0f);
        RunTo(*hero, 400.0f);
        EXPECT_FALSE(game->IsShowingFirework());
    }
    // Counted after both rows, so a firework from either of them would show up here.
    EXPECT_EQ(CountRoots("Firework"), 0);
}

TEST_F(GameRunTest, OutsideARunTheClockRunsAndThePanelsStayHidden) {
    GameTestPeer::SetBestDistance(*game, 300);
    // The menu: no hero and the booster offer waiting for the run.
    GameTestPeer::SetSequence(*game, Game::SequenceType::BOOSTER);
    // Switched on by hand, so that finding it hidden later proves the frames hid it, not that it
    // was never shown.
    UIManager::Instance()->SetMyBestScorePanelActive(true);
    const float clock = game->GetTotalRunTime();
    SetFrameTime(0.05f);
    Frame(4);
    // Four frames of 0.05 s add 0.2 s, although no hero is running.
    EXPECT_FLOAT_EQ(game->GetTotalRunTime(), clock + 0.2f);
    EXPECT_FLOAT_EQ(game->GetRunTime(), game->GetTotalRunTime());
    EXPECT_GE(GameTestPeer::World(*game).GetRunTime(), game->GetTotalRunTime()) << "the world keeps up";
    EXPECT_FALSE(Panels().myBestScoreActive);
    EXPECT_FALSE(Panels().friendTargetActive);
    EXPECT_FLOAT_EQ(game->GetRunDistance(), 0.0f);
}

TEST_F(GameRunTest, WithoutAHeroEveryQueryAnswersNeutrallyAndTheBoundsAreAsWritten) {
    EXPECT_FALSE(game->HasPlayer());
    EXPECT_FALSE(game->IsPlayerAlive());
    EXPECT_FALSE(game->IsPlayerInvincible());
    EXPECT_FALSE(game->IsPlayerPlaying());
    EXPECT_FALSE(game->IsPlayerDashing());
    EXPECT_FALSE(game->IsPlayerRunning());
    EXPECT_FALSE(game->IsPlayerJumping());
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_EQ(game->GetPlayerPosition(), physics::Vector2());
    EXPECT_EQ(game->GetPlayerDisplayPosition(), engine::Vector3());
    EXPECT_EQ(game->GetPlayerCenterPosition(), physics::Vector2());
    EXPECT_EQ(game->GetPlayerVelocity(), physics::Vector2());
    EXPECT_EQ(game->GetPlayerTargetSpeed(), 0.0f);
    EXPECT_EQ(game->GetPlayerStateName(), "");
    EXPECT_EQ(game->GetPlayerHeight(), 0.0f);
    EXPECT_EQ(game->GetPlayerTransform(), nullptr);
    EXPECT_EQ(game->GetPlayerDashPercentage(), 0.0f);
    EXPECT_FALSE(game->CollidePlayerWithCircle({0, 0}, 100.0f));
    game->MakePlayerJump();  // nothing to make jump; nothing breaks
    EXPECT_EQ(game->GetStartPlayName(), "Commando") << "these two answer outside a run";
    EXPECT_FLOAT_EQ(game->GetGravity(), 40.0f);

    // This has to be read before UpdateBound replaces the camera's bounds with the test's own.
    EXPECT_GT(game->GetScreenRight(), game->GetScreenLeft()) << "the camera has placed the bounds by now";
    // The order is left, right, top, bottom, which puts the vertical centre at (15 + -5) / 2 = 5.
    game->UpdateBound(-20.0f, 20.0f, 15.0f, -5.0f);
    EXPECT_FLOAT_EQ(game->GetScreenVerticalCenter(), 5.0f);
    // The edges belong to the screen, so a point on one is in and a thousandth beyond is out.
    // IsInScreen looks at both axes but the side checks only at x, which is why a point below the
    // screen is out of it and yet past neither side.
    const struct {
        physics::Vector2 point;
        bool inScreen;
        bool outLeft;
        bool outRight;
    } points[] = {
        {{20.0f, 0.0f}, true, false, false},     // on the right edge: in, and not out of the right bound
        {{-20.0f, 15.0f}, true, false, false},   // on the top-left corner
        {{20.001f, 0.0f}, false, false, true},
        {{-20.001f, 0.0f}, false, true, false},
        {{0.0f, -5.001f}, false, false, false},  // below the screen, within its sides
    };
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.point.x << ", " << p.point.y);
        EXPECT_EQ(game->IsInScreen(p.point), p.inScreen);
        EXPECT_EQ(game->IsOutOfLeftBound(p.point.x), p.outLeft);
        EXPECT_EQ(game->IsOutOfRightBound(p.point.x), p.outRight);
    }

    // With a hero the queries answer for him.
    Player* hero = SetHero({7, 2});
    EXPECT_TRUE(game->IsPlayerAlive());
    EXPECT_TRUE(game->IsPlaying());
    EXPECT_EQ(game->GetPlayerPosition(), physics::Vector2(7, 2));
    EXPECT_EQ(game->GetPlayerStateName(), "MOVE");  // a new hero starts running
    EXPECT_EQ(game->GetPlayerTransform(), hero->GetTransform());
}

}  // namespace
}  // namespace gromble::test
