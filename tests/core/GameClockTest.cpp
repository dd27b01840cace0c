#include <cmath>

#include "GameFixture.h"
#include "physics/Body.h"
#include "physics/Constants.h"
#include "physics/Shape.h"

namespace gromble::test {
namespace {

using GameClockTest = GameTest;

constexpr float STEP = physics::Constants::TIME_STEP;

// Each row starts from a fresh clock and plays its frames; per frame, the steps taken and the display ratio
// the dynamic objects were given, in 32-bit floats.
TEST_F(GameClockTest, FramesBecomeFixedStepsAndARatioBetweenTheLastTwo) {
    struct Step {
        float seconds;  // 0: a frame that passes no game time (time scale 0)
        int steps;
        float ratio;
    };
    struct Row {
        const char* what;
        std::vector<Step> frames;
    };
    const Row rows[] = {
        {"a long frame is capped at 0.1 s: three steps", {{0.25f, 3, 1.0f}}},
        {"half a second is capped the same", {{0.5f, 3, 1.0f}}},
        {"one step a frame at the step's own length", {{STEP, 1, 1.0f}, {STEP, 1, 1.0f}}},
        {"frames shorter than a step share one", {{1.0f / 60.0f, 1, 0.5f}, {1.0f / 60.0f, 0, 1.0f}}},
        {"the ratio grows towards 1 until the next step",
         {{1.0f / 120.0f, 1, 0.25f}, {1.0f / 120.0f, 0, 0.5f}, {1.0f / 120.0f, 0, 0.75f}, {1.0f / 120.0f, 0, 1.0f}}},
        {"a zero first frame takes no step and shows everything where it is",
         {{0.0f, 0, 1.0f}, {1.0f / 60.0f, 1, 0.5f}}},
    };
    AddDynamic("probe");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetClock();
        for (const Step& frame : row.frames) {
            log.Clear();
            if (frame.seconds == 0.0f) {
                Game::SetTimeScale(0.0f);
            } else {
                Game::SetTimeScale(1.0f);
                SetFrameTime(frame.seconds);
            }
            Frame();
            EXPECT_EQ(log.Values("probe", "PostRun").size(), static_cast<std::size_t>(frame.steps));
            const std::vector<float> ratios = log.Values("probe", "Sync");
            ASSERT_EQ(ratios.size(), 1u);
            EXPECT_FALSE(std::isnan(ratios[0]));
            EXPECT_FLOAT_EQ(ratios[0], frame.ratio);
        }
    }
}

TEST_F(GameClockTest, AfterManyHoursAStepThatCannotMoveTheClockEndsTheFrame) {
    // At 2^20 s (about 291 hours) a float no longer moves by a 1/30 s step, while the run clock is one
    // representable tick ahead of the world's.
    AddDynamic("probe");
    const float late = 1048576.0f;
    GameTestPeer::World(*game).SetRunTime(late);
    GameTestPeer::SetTotalRunTime(*game, std::nextafter(late, 2.0f * late));
    Frame();
    EXPECT_EQ(log.Values("probe", "PostRun").size(), 1u) << "one step was tried and the frame went on";
    const std::vector<float> ratios = log.Values("probe", "Sync");
    ASSERT_EQ(ratios.size(), 1u);
    EXPECT_TRUE(std::isfinite(ratios[0]));
    log.Clear();
    Frame();
    EXPECT_EQ(log.Values("probe", "Update").size(), 1u) << "the next frame runs as usual";
}

// One frame of one plain step: the hero before the objects in every pass, Run with the previous step's length,
// everything after the world's step with the length just taken; display, update and the late update follow.
TEST_F(GameClockTest, AStepRunsTheHeroThenTheObjectsAroundTheWorldsStep) {
    SetHero({0, 0});
    AddDynamic("a");
    auto* disabled = AddDynamic("off");
    disabled->SetEnabled(false);
    AddDynamic("b");
    ResetClock();
    SetFrameTime(STEP);
    Frame();
    EXPECT_EQ(log.Sequence(),
              (std::vector<std::string>{"hero.Run", "a.Run", "b.Run", "hero.PostRun", "a.PostRun", "b.PostRun",
                                        "hero.Sync", "a.Sync", "off.Sync", "b.Sync", "hero.Update", "a.Update",
                                        "b.Update", "hero.PostUpdate", "a.PostUpdate", "b.PostUpdate"}))
        << "a disabled object is only placed for display";
    for (const char* pass : {"Run", "PostRun", "Update"}) {
        EXPECT_EQ(log.Values("a", pass), std::vector<float>{STEP}) << pass;
    }
}

TEST_F(GameClockTest, AStepCutShortReachesPostRunAtOnceAndRunOneStepLater) {
    // A fast body with continuous collision meets a line 0.75 units below it: the world's first step stops
    // there, and the frame takes a second, full step to catch up with the clock.
    Game& g = *game;
    physics::Body* line = g.GetBody();
    line->Setup();
    line->Init({0, 0});
    line->SetStatic(true);
    physics::Shape* edge = g.GetShape();
    edge->SetupLine({-5, 0}, {5, 0}, false);
    line->AddShape(edge);
    g.AddBody(line);
    physics::Body* bullet = g.GetBody();
    bullet->Setup();
    bullet->Init({0, 1});
    bullet->SetMass(1.0f);
    physics::Shape* ball = g.GetShape();
    ball->SetupCircle({0, 0}, 0.25f);
    bullet->AddShape(ball);
    bullet->SetGravityScale(0.0f);
    bullet->SetUseCCD(true);
    bullet->SetVelocity({0, -170});
    g.AddBody(bullet);

    AddDynamic("probe");
    ResetClock();
    SetFrameTime(STEP);
    Frame();
    const std::vector<float> runs = log.Values("probe", "Run");
    const std::vector<float> postRuns = log.Values("probe", "PostRun");
    ASSERT_EQ(postRuns.size(), 2u);
    ASSERT_EQ(runs.size(), 2u);
    const float cut = postRuns[0];
    EXPECT_LT(cut, STEP);
    EXPECT_NEAR(cut, 0.75f / 170.0f, 1e-5f);
    EXPECT_FLOAT_EQ(runs[0], STEP) << "the first Run gets the step before it";
    EXPECT_FLOAT_EQ(runs[1], cut) << "the second Run gets the cut step";
    EXPECT_FLOAT_EQ(postRuns[1], STEP);
    EXPECT_FLOAT_EQ(GameTestPeer::LastTimeStep(g), STEP);
    EXPECT_FLOAT_EQ(GameTestPeer::PrevTime(g), cut);
    // The clock stands at one step; the world at the cut plus a step.
    EXPECT_FLOAT_EQ(log.Values("probe", "Sync")[0], (STEP - cut) / STEP);
}

TEST_F(GameClockTest, AnObjectMayLeaveTheDynamicListInItsOwnPostRun) {
    auto* a = AddDynamic("a");
    auto* leaving = AddDynamic("leaving");
    AddDynamic("c");
    leaving->onPostRun = [](LevelObject& self) { self.Unspawn(); };
    (void)a;
    ResetClock();
    SetFrameTime(STEP);
    Frame();
    EXPECT_EQ(log.Values("c", "PostRun").size(), 1u) << "the walk went on past the object that left";
    EXPECT_TRUE(log.Values("leaving", "Sync").empty()) << "and the object is no longer listed";
    int listed = 0;
    for (auto* node = ObjectSpawner::Instance()->GetDynamicLevelObjectList().First(); node != nullptr; node = node->Next()) {
        if (node->value == a || node->value == leaving) ++listed;
    }
    EXPECT_EQ(listed, 1) << "the level's own objects may be listed too, but of ours only the one that stayed";
    log.Clear();
    Frame(2);
    EXPECT_EQ(log.Values("leaving", "Run").size(), 0u);
    EXPECT_EQ(log.Values("c", "Run").size(), 2u);
}

}  // namespace
}  // namespace gromble::test
