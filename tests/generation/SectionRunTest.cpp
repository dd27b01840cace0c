#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SpawnerFixture.h"
#include "core/GameCamera.h"
#include "generation/SectionDef.h"
#include "generation/SectionSpawner.h"
#include "physics/Body.h"
#include "physics/Shape.h"
#include "physics/World.h"

// The game started over its own data, its level laid by its own generators, crossed by a runner: a round body of
// the hero's size that the test pushes right at run speed and the camera follows. Until the hero runs on his own
// this is what stands on the ground runs.
namespace gromble::test {
namespace {

constexpr float RUN_SPEED = 9.0f;
constexpr float RUNNER_RADIUS = 0.5f;
// Under the game's gravity, a jump about three units high and seven long at run speed.
constexpr float JUMP_SPEED = 15.0f;
// How far a body may press into the ground in one step before the contact pushes it out.
constexpr float SINK_TOLERANCE = 0.1f;

class SectionRunTest : public CoreFixture {
protected:
    GameSession session{harness};
};

// Every live ground run, those still to show first.
std::vector<GroundSpawner*> AllRuns(const ObjectSpawner& spawner) {
    std::vector<GroundSpawner*> runs = ObjectSpawnerTestPeer::RunsToShow(spawner);
    for (GroundSpawner* run : ObjectSpawnerTestPeer::RunsShown(spawner)) runs.push_back(run);
    return runs;
}

// The solid run under x, if any.
const GroundSpawner* SolidRunUnder(const ObjectSpawner& spawner, float x) {
    for (const GroundSpawner* run : AllRuns(spawner)) {
        if (run->GetBodyType() == GroundSpawner::SOLID_BODY && run->GetLeft() <= x && x <= run->GetRight()) return run;
    }
    return nullptr;
}

// The top under a point: of the runs of any kind at x, the highest whose top is at most y.
const GroundSpawner* RunBelow(const ObjectSpawner& spawner, float x, float y) {
    const GroundSpawner* best = nullptr;
    for (const GroundSpawner* run : AllRuns(spawner)) {
        if (run->GetLeft() <= x && x <= run->GetRight() && run->GetY() <= y &&
            (best == nullptr || run->GetY() > best->GetY())) {
            best = run;
        }
    }
    return best;
}

TEST_F(SectionRunTest, RunnerCrossesAMinuteOfSectionsOnTheirGround) {
    Game* game = session.Start();
    ASSERT_NE(game, nullptr) << "the game did not start";
    ObjectSpawner* spawner = ObjectSpawner::Instance();
    SectionSpawner* sections = SectionSpawner::Instance();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(sections, nullptr);
    engine::SceneObject* cameraNode = engine::SceneObject::Find("GameCamera");
    ASSERT_NE(cameraNode, nullptr);
    GameCamera* camera = cameraNode->GetComponent<GameCamera>();
    ASSERT_NE(camera, nullptr);
    // The run's framing, not the menu's close-up, whose edges would hold the runner in.
    game->SetGameCameraState(CameraState::Normal, 0.0f);
    camera->SetTargetZoom(1.0f);
    camera->SetDisplayZoom(1.0f);

    // The runner meets the ground as the hero does.
    physics::Body* runner = game->GetBody();
    physics::Shape* shape = game->GetShape();
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(shape, nullptr);
    runner->Setup();
    runner->SetUseCCD(true);
    runner->SetCategory(Game::PLAYER);
    runner->SetMask(Game::ENVIRONMENT);
    ASSERT_TRUE(shape->SetupCircle({0, 0}, RUNNER_RADIUS));
    // Medals, boxes and enemies stand in the runner's way as plain shapes until their actors come; the hero would
    // pick up or break them, so the runner passes them and meets the ground runs alone.
    runner->SetShouldCollideCheck([spawner](physics::Body* other) {
        for (const GroundSpawner* run : AllRuns(*spawner)) {
            if (run->GetBody() == other) return true;
        }
        return false;
    });
    runner->AddShape(shape);
    runner->SetMass(1.0f);
    runner->Init({2, RUNNER_RADIUS + 0.05f});
    game->AddBody(runner);

    // The opening comes first, in its order, from the section laid while the game loaded.
    std::vector<std::string> order = {sections->GetLastSectionName()};
    std::set<std::string> placed;
    int onGround = 0;
    int deepest = 0;
    float worstSink = 0.0f;
    std::string worstAt;
    int falls = 0;
    std::string fellIn;
    const int frames = 60 * 60;
    for (int frame = 0; frame < frames; ++frame) {
        physics::Vector2 at = runner->GetPosition();
        // Coming to a hole or a step up: a jump, as a player would make.
        const float feet = at.y - RUNNER_RADIUS;
        const GroundSpawner* under = RunBelow(*spawner, at.x, feet + 0.15f);
        const GroundSpawner* ahead = RunBelow(*spawner, at.x + 1.0f, feet + 3.0f);
        const bool grounded = under != nullptr && feet - under->GetY() < 0.15f;
        if (grounded && (ahead == nullptr || ahead->GetY() > feet + 0.5f)) runner->SetVelocityY(JUMP_SPEED);
        runner->SetVelocityX(RUN_SPEED);
        // Fallen into a hole all the same: back on the next ground ahead, so that the run goes on.
        if (at.y < -8.0f) {
            ++falls;
            fellIn += " x " + std::to_string(at.x);
            float x = at.x;
            while (SolidRunUnder(*spawner, x) == nullptr && x < at.x + 40.0f) x += 0.5f;
            const GroundSpawner* landing = SolidRunUnder(*spawner, x);
            runner->SetPosition({x + 1.0f, (landing != nullptr ? landing->GetY() : 0.0f) + 2.0f});
            runner->SetVelocity({RUN_SPEED, 0});
        }
        camera->SetPosition({runner->GetPosition().x + 8.0f, 4.5f});

        harness.RunFrames(1);

        at = runner->GetPosition();
        if (const GroundSpawner* ground = SolidRunUnder(*spawner, at.x);
            ground != nullptr && at.x > ground->GetLeft() + RUNNER_RADIUS &&
            at.x < ground->GetRight() - RUNNER_RADIUS && at.y > ground->GetY() - 2.0f) {
            const float sink = ground->GetY() - (at.y - RUNNER_RADIUS);
            onGround += sink > -0.05f ? 1 : 0;
            if (sink > worstSink) {
                worstSink = sink;
                worstAt = "x " + std::to_string(at.x);
            }
        }
        if (sections->GetLastSectionName() != order.back()) order.push_back(sections->GetLastSectionName());
        placed.insert(sections->GetLastSectionName());
        deepest = std::max(deepest, sections->GetSectionCount());
    }

    EXPECT_LT(worstSink, SINK_TOLERANCE) << "the runner sank into solid ground at " << worstAt;
    // A minute at run speed crosses many sections of 35, from the opening into the random choice.
    EXPECT_GT(runner->GetPosition().x, RUN_SPEED * 50.0f);
    EXPECT_GE(deepest, static_cast<int>(RUN_SPEED * 50.0f / 35.0f));
    EXPECT_GT(onGround, frames / 2) << "the runner ran on the ground most of the time";
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3),
              (std::vector<std::string>{"Opening_01", "Opening_02", "Opening_03"}));
    int play = 0;
    for (const std::string& name : placed) play += name.rfind("Opening_", 0) != 0 ? 1 : 0;
    EXPECT_GE(play, 4) << "the random generator took over after the opening";
    EXPECT_EQ(placed.count(SectionSpawner::DUMMY_SECTION), 0u) << "every name the generators gave is catalogued";

    // Ground far behind is gone, bodies and all: what is left reaches into the view or lies ahead of it.
    const float left = game->GetScreenLeft();
    for (const GroundSpawner* run : AllRuns(*spawner)) {
        EXPECT_GT(run->GetRight(), left - 40.0f) << "a run from " << run->GetLeft() << " to " << run->GetRight();
    }
    EXPECT_EQ(falls, 0) << "every hole of the sections can be jumped; fell at" << fellIn;
}

}  // namespace
}  // namespace gromble::test
