#include <algorithm>
#include <thread>

#include "GameFixture.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/Time.h"

namespace gromble::test {
namespace {

using GameCountedPauseTest = GameTest;

// Steps: P pause, U unpause, F one frame, S sets the time scale to 0.5 through Game. Each row ends with the
// holders left, the engine's time scale, whether the last frame advanced the run clock, and whether the engine
// was ever set to 0 along the way.
TEST_F(GameCountedPauseTest, CallSequencesLeaveTheFrameOnePauseOrResumeToApply) {
    struct Row {
        const char* steps;
        int count;
        float scale;
        bool running;
        bool everFrozen;
    };
    const Row rows[] = {
        {"PF", 1, 0.0f, false, true},
        {"PUF", 0, 1.0f, true, false},         // within one frame they cancel: the scale is never touched
        {"PPUF", 1, 0.0f, false, true},        // still held once
        {"PPUFUF", 0, 1.0f, true, true},       // the second unpause resumes at the next frame
        {"PFUF", 0, 1.0f, true, true},
        {"PFUPF", 1, 0.0f, false, true},       // a pause cancels the resume still pending
        {"UF", 0, 1.0f, true, false},          // unpausing at 0 does nothing
        {"UPF", 1, 0.0f, false, true},
        {"SPFUF", 0, 0.5f, true, true},        // the scale in force when the pause was applied comes back
        {"PFSFUF", 0, 0.5f, true, true},       // a change while paused waits for the resume
        {"PFSF", 1, 0.0f, false, true},        // ... and does not unfreeze the pause
        {"PSFUF", 0, 0.5f, true, true},        // a change between the call and its frame is not lost
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.steps);
        Game::ResetForTests();
        Frame();
        harness.Events().Clear();
        float clockBefore = game->GetTotalRunTime();
        bool running = true;
        for (const char* s = row.steps; *s != '\0'; ++s) {
            if (*s == 'P') Game::Pause();
            if (*s == 'U') Game::Unpause();
            if (*s == 'S') Game::SetTimeScale(0.5f);
            if (*s == 'F') {
                clockBefore = game->GetTotalRunTime();
                Frame();
                running = game->GetTotalRunTime() > clockBefore;
            }
        }
        // The frame after a resume runs on the scale of that frame's start, so look one frame further.
        if (row.running) {
            clockBefore = game->GetTotalRunTime();
            Frame();
            running = game->GetTotalRunTime() > clockBefore;
        }
        const std::vector<std::string> scales = harness.Events().Details(engine::EventLog::TIME_SCALE);
        const bool everFrozen = std::any_of(scales.begin(), scales.end(), [](const std::string& detail) {
            return std::stof(detail) == 0.0f;
        });
        EXPECT_EQ(Game::GetPauseCount(), row.count);
        EXPECT_EQ(Game::IsPause(), row.count > 0);
        EXPECT_EQ(engine::Time::TimeScale(), row.scale);
        EXPECT_EQ(running, row.running);
        EXPECT_EQ(everFrozen, row.everFrozen);
    }
    Game::ResetForTests();
}

TEST_F(GameCountedPauseTest, PausesFromTwoThreadsBalanceOutWhileFramesRun) {
    std::vector<std::thread> holders;
    for (int t = 0; t < 2; ++t) {
        holders.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                Game::Pause();
                Game::Unpause();
            }
        });
    }
    // A holder of the main thread's own, for the whole time.
    Game::Pause();
    for (int i = 0; i < 50; ++i) Frame();
    for (auto& holder : holders) holder.join();
    Frame();
    EXPECT_EQ(Game::GetPauseCount(), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Game::Unpause();
    Frame(2);
    EXPECT_EQ(Game::GetPauseCount(), 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    const float clock = game->GetTotalRunTime();
    Frame();
    EXPECT_GT(game->GetTotalRunTime(), clock);
}

TEST_F(GameCountedPauseTest, APausedGameRunsNoStepsButARestartStillStarts) {
    AddDynamic("probe");
    Game::Pause();
    Frame();
    log.Clear();
    Frame(3);
    EXPECT_TRUE(log.calls.empty()) << "neither steps, display, updates nor the late update run while paused";

    game->RestartGame(false);
    // The sequence that waits for the run lets go within a frame; the restart begins at the quiet frame after.
    EXPECT_TRUE(harness.RunUntil([this] { return game->IsRestarting(); }, 3))
        << "the pause menu's restart begins at the next quiet frame";
    Game::Unpause();
    EXPECT_TRUE(harness.RunUntil([this] { return !game->IsRestarting(); }, 20));
}

// Full-screen ads may pause before the game scene exists; its first frame applies what they left.
class GamePauseBeforeTheSceneTest : public CoreFixture {};

TEST_F(GamePauseBeforeTheSceneTest, ThePauseIsCountedBeforeTheSceneAndAppliedByItsFirstFrame) {
    Game::Pause();
    GameSession session(harness);
    Game* built = session.Build();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Game::GetPauseCount(), 1) << "building the scene keeps the holder";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Game::Unpause();
    harness.RunFrames(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace gromble::test
