/*
 * Runs the game's two start routines, Init and then StartGame, on a behaviour and checks what each
 * leaves behind. One test builds a full session and follows the stages through a progress
 * callback; the other loads a scene that holds only a Game object and expects the start to finish
 * all the same, with a log line for each thing lacking. Both go through RunToEnd, whose frame
 * count gives the number of stages away.
 */
#include <algorithm>

#include "GameFixture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Time.h"
#include "generation/SectionSpawner.h"
#include "ui/RescueEffect.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

// Runs start-up routines the way the boot sequence does: as routines of a behaviour, one stage a frame.
class Driver : public engine::Behaviour {};

class GameStartUpTest : public CoreFixture {
protected:
    Driver* MakeDriver() { return engine::SceneObject::Create("Driver")->AddComponent<Driver>(); }

    // Frames until the routine ends, counting the frame it started in as 0.
    int RunToEnd(Driver& driver, engine::Routine routine) {
        const engine::RoutineHandle handle = driver.StartRoutine(std::move(routine));
        int frames = 0;
        // The cap keeps a routine that never ends from hanging the test: the loop gives up and
        // answers 100, which no expected count matches.
        while (driver.IsRoutineRunning(handle) && frames < 100) {
            harness.RunFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(GameStartUpTest, InitBuildsInFiveStagesAndStartGameFinishesTheStartInFiveMore) {
    GameSession session(harness);
    Game* game = session.Build();
    ASSERT_NE(game, nullptr);
    Driver* driver = MakeDriver();

    struct Report {
        int frame;
        float progress;
    };
    // The progress callback holds this vector by reference, so it must outlive the routine.
    std::vector<Report> reports;
    const int initFrames = RunToEnd(*driver, game->Init([&reports](float progress) {
        reports.push_back({engine::Time::FrameCount(), progress});
    }));
    // The first stage runs in the frame the routine starts in, which counts as 0, so five stages
    // end at frame 4.
    EXPECT_EQ(initFrames, 4);
    // An assertion that stops the test, because the loop below uses the report's index on an array
    // of five.
    ASSERT_EQ(reports.size(), 5u);
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_FLOAT_EQ(reports[i].progress, expected[i]);
        if (i > 0) {
            EXPECT_EQ(reports[i].frame, reports[i - 1].frame + 1) << "one stage a frame";
        }
    }
    const auto& environments = game->GetEnvironmentNameList();
    EXPECT_EQ(environments.size(), 5u);
    EXPECT_NE(std::find(environments.begin(), environments.end(), game->GetEnvironmentName()), environments.end());
    EXPECT_NE(game->GetEnvironmentName(), "Mothership") << "a run never starts on the mothership";
    EXPECT_EQ(game->GetStartPlayName(), "Commando") << "the shop's first hero";
    EXPECT_FALSE(game->HasStarted());
    // Init alone must not set the clock going, so a few idle frames pass before it is read.
    harness.RunFrames(3);
    EXPECT_EQ(game->GetTotalRunTime(), 0.0f) << "no clock before the start";

    const int startFrames = RunToEnd(*driver, game->StartGame());
    EXPECT_EQ(startFrames, 4);
    EXPECT_TRUE(game->HasStarted());
    EXPECT_FALSE(SectionSpawner::Instance()->IsSyncMode()) << "sections are placed over frames from now on";
    EXPECT_FLOAT_EQ(SectionSpawner::Instance()->GetSpawnOffset(), Game::SECTION_SPAWN_OFFSET);
    ASSERT_NE(game->GetRescueEffect(), nullptr);
    EXPECT_EQ(game->GetRescueEffect()->Owner().Parent(), UIManager::Instance()->GetLayer(UIManager::ElementLayer::BACK));
    EXPECT_NE(engine::SceneObject::Find("UI/Menus/MenuConsent"), nullptr)
        << "on a fresh save the UI manager's first screen is the consent menu";
    EXPECT_FALSE(Logged("[Game] Start run: no hero can be spawned yet, the level runs on its own"));
    // Finishing StartGame does not leave the boot loader; that takes the separate call below.
    EXPECT_TRUE(game->IsInBootLoader());
    game->FinishBootLoader();
    EXPECT_FALSE(game->IsInBootLoader());

    harness.RunFrames(1);
    EXPECT_GT(game->GetTotalRunTime(), 0.0f);
}

TEST_F(GameStartUpTest, ASceneWithoutItsNeighboursLogsEachLackOnceAndStillStarts) {
    // A bare scene with nothing but Game, over no data: no camera, no environment node, no environments,
    // no heroes in the shop.
    engine::SceneManager::Instance().RegisterBuilder("bare", [](engine::Scene&) {
        engine::SceneObject::Create("Game")->AddComponent<Game>();
    });
    engine::SceneManager::Instance().LoadScene("bare");
    harness.RunFrames(1);
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    Driver* driver = MakeDriver();
    // The progress callback is optional: with none given, Init still has to run through its
    // stages.
    RunToEnd(*driver, game->Init(nullptr));
    RunToEnd(*driver, game->StartGame());
    EXPECT_TRUE(game->HasStarted());
    harness.RunFrames(2);
    EXPECT_GT(game->GetTotalRunTime(), 0.0f) << "the clock and the world still run";

    for (const char* line : {"[Game] The game scene has no \"GameCamera\" with its camera",
                             "[Game] The game scene has no \"Environment\"", "[Game] The game scene names no environment",
                             "[Game] The shop lists no hero"}) {
        // Whole lines are compared and counted over both routines and the frames after them, so a
        // complaint repeated in each frame would fail here just as a missing one would.
        EXPECT_EQ(std::count(logLines.begin(), logLines.end(), line), 1) << line;
    }
    // With nothing to choose from, the names stay empty and the start goes on.
    EXPECT_EQ(game->GetEnvironmentName(), "");
    EXPECT_EQ(game->GetStartPlayName(), "");
}

}  // namespace
}  // namespace gromble::test
