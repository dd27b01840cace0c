#include <algorithm>

#include "GameFixture.h"
#include "engine/scene/EventLog.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "generation/GrombleDatabase.h"
#include "progression/GameSave.h"
#include "progression/RateGameMgr.h"

namespace gromble::test {
namespace {

bool Muted() {
    float decibels = 0.0f;
    return engine::AudioMixer::Instance().GetFloat("MasterVolume", decibels) && decibels <= engine::AudioMixer::MIN_DB;
}

class GameApplicationTest : public GameTest {
protected:
    int Pointcuts() {
        const auto triggered = harness.Events().Details(engine::EventLog::POINTCUT);
        return static_cast<int>(std::count(triggered.begin(), triggered.end(), "resume"));
    }
};

TEST_F(GameApplicationTest, GoingAwaySavesAndMutesAndComingBackUnmutes) {
    const int writes = session.Storage().writes;
    harness.Pause();
    EXPECT_TRUE(Muted());
    EXPECT_EQ(session.Storage().writes, writes + 1) << "the game is saved when it goes to the background";
    harness.Resume();
    EXPECT_FALSE(Muted());

    // Under a full-screen ad the same: muted and saved (the ad holds the game's pause itself).
    game->OnFullscreenAdOnScreen();
    harness.Pause();
    EXPECT_TRUE(Muted());
    EXPECT_EQ(session.Storage().writes, writes + 2);
    harness.Resume();

    // An ad that silenced the game keeps it silent through a resume until it lets the sound back.
    game->OnAdPauseUserMusic();
    harness.Resume();
    EXPECT_TRUE(Muted());
    game->OnAdResumeUserMusic();
    EXPECT_FALSE(Muted());
    game->OnAdResumeUserMusic();
    EXPECT_FALSE(Muted()) << "a second allowance changes nothing";
}

TEST_F(GameApplicationTest, TheResumeAdWaitsForTheFirstEligibleResumeAndSkipsOutsideNetworks) {
    // Before the basic tutorial is done no resume is eligible, and the first one stays to come.
    GameTestPeer::SetTutorialStep(*game, 0);
    harness.Pause();
    harness.Resume();
    EXPECT_EQ(Pointcuts(), 0);
    EXPECT_TRUE(GameTestPeer::IsResumeFrom3rdPartyAd(*game));

    GameTestPeer::SetTutorialStep(*game, static_cast<int>(Game::TutorialStep::BASIC_TUTORIAL));
    harness.Pause();
    harness.Resume();
    EXPECT_EQ(Pointcuts(), 0) << "the first eligible resume after start-up shows no ad";
    harness.Resume();
    EXPECT_EQ(Pointcuts(), 1);

    // Back from an outside network's ad: no ad of our own on top of it.
    game->OnFullscreenAdOnScreen();
    game->OnFullScreenAdHide(true);
    harness.Resume();
    EXPECT_EQ(Pointcuts(), 1);
    harness.Resume();
    EXPECT_EQ(Pointcuts(), 2);

    // While an ad is on screen nothing is triggered.
    game->OnFullscreenAdOnScreen();
    harness.Resume();
    EXPECT_EQ(Pointcuts(), 2);
    game->OnFullScreenAdHide(false);
}

TEST_F(GameApplicationTest, TheGamesAdHandlerIsASecondBalancedHolderOfThePause) {
    // The ads service holds one pause per full-screen ad; Game's own handler holds another.
    Game::Pause();
    game->OnFullscreenAdOnScreen();
    game->OnFullscreenAdOnScreen();
    EXPECT_EQ(Game::GetPauseCount(), 2) << "a second shown notice adds no holder";
    Frame();
    EXPECT_TRUE(Game::IsPause());
    game->OnFullScreenAdHide(false);
    game->OnFullScreenAdHide(false);
    Game::Unpause();
    EXPECT_EQ(Game::GetPauseCount(), 0);
    Frame(2);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(GameApplicationTest, QuitSavesAndLeavesAtTheNextFrame) {
    const int writes = session.Storage().writes;
    const float played = GameSave::Instance().LastStartTime();
    game->Quit();
    EXPECT_EQ(session.Storage().writes, writes + 1);
    EXPECT_GT(GameSave::Instance().LastStartTime(), played) << "the session's time counts towards a rating";
    EXPECT_FALSE(engine::Engine::Instance().IsQuitRequested());
    Frame();
    EXPECT_TRUE(engine::Engine::Instance().IsQuitRequested());

    engine::Engine::Instance().SendApplicationQuit();
    EXPECT_EQ(Game::Instance(), nullptr);
    EXPECT_EQ(GrombleDatabase::Instance(), nullptr) << "the design tables are released";
}

TEST_F(GameApplicationTest, AfterARatingRequestTodayQuittingGathersNoPlayTime) {
    RateGameMgr::Instance().UpdateDay();
    ASSERT_TRUE(RateGameMgr::Instance().IsSameDay());
    ASSERT_GT(engine::Time::RealtimeSinceStartup(), 0.0);
    game->Quit();
    EXPECT_EQ(GameSave::Instance().LastStartTime(), 0.0f) << "the play time starts again from the request";
}

// Before start-up has finished, the application's pause and resume are not the game's business.
class GameApplicationBeforeStartTest : public CoreFixture {};

TEST_F(GameApplicationBeforeStartTest, APauseBeforeTheStartSavesNothing) {
    GameSession session(harness);
    ASSERT_NE(session.Build(), nullptr);
    harness.Pause();
    harness.Resume();
    EXPECT_EQ(session.Storage().writes, 0);
    EXPECT_FALSE(Muted());
}

}  // namespace
}  // namespace gromble::test
