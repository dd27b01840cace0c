#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <set>
#include <string>
#include <vector>

#include "SpawnerFixture.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Random.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "support/XvfbDisplay.h"
#include "core/GameCamera.h"
#include "generation/SectionDef.h"
#include "generation/SectionSpawner.h"
#include "physics/Body.h"
#include "physics/Shape.h"
#include "physics/World.h"
#include "progression/GameSave.h"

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

// The started game with the runner on its ground; Step runs one frame of the run and keeps the score.
class SectionRunTest : public CoreFixture {
protected:
    void StartRun() {
        // A returning player: a first launch's lesson would lay its own sections first.
        engine::Prefs::SetInt(GameSave::PREF_COMPLETED_STEP_TUTORIAL, static_cast<int>(Game::TutorialStep::ALL));
        game = session.Start();
        ASSERT_NE(game, nullptr) << "the game did not start";
        spawner = ObjectSpawner::Instance();
        sections = SectionSpawner::Instance();
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(sections, nullptr);
        // The runner is no hero, so the booster offer that ends the menu's sections never opens: they end here.
        sections->ClearOverrideSection();
        engine::SceneObject* cameraNode = engine::SceneObject::Find("GameCamera");
        ASSERT_NE(cameraNode, nullptr);
        camera = cameraNode->GetComponent<GameCamera>();
        ASSERT_NE(camera, nullptr);
        // The run's framing, not the menu's close-up, whose edges would hold the runner in.
        game->SetGameCameraState(CameraState::Normal, 0.0f);
        camera->SetTargetZoom(1.0f);
        camera->SetDisplayZoom(1.0f);

        // The runner meets the ground as the hero does.
        runner = game->GetBody();
        physics::Shape* shape = game->GetShape();
        ASSERT_NE(runner, nullptr);
        ASSERT_NE(shape, nullptr);
        runner->Setup();
        runner->SetUseCCD(true);
        runner->SetCategory(Game::PLAYER);
        runner->SetMask(Game::ENVIRONMENT);
        ASSERT_TRUE(shape->SetupCircle({0, 0}, RUNNER_RADIUS));
        // Medals, boxes and enemies stand in the runner's way as plain shapes until their actors come; the hero
        // would pick up or break them, so the runner passes them and meets the ground runs alone.
        runner->SetShouldCollideCheck([this](physics::Body* other) {
            for (const GroundSpawner* run : AllRuns(*spawner)) {
                if (run->GetBody() == other) return true;
            }
            return false;
        });
        runner->AddShape(shape);
        runner->SetMass(1.0f);
        runner->Init({2, RUNNER_RADIUS + 0.05f});
        game->AddBody(runner);
        order = {sections->GetLastSectionName()};
    }

    // One frame; a runner that is told to stop stays where he is, and the camera with him.
    void Step(bool running = true) {
        physics::Vector2 at = runner->GetPosition();
        // Coming to a hole or a step up: a jump, as a player would make.
        const float feet = at.y - RUNNER_RADIUS;
        const GroundSpawner* under = RunBelow(*spawner, at.x, feet + 0.15f);
        const GroundSpawner* ahead = RunBelow(*spawner, at.x + 1.0f, feet + 3.0f);
        const bool grounded = under != nullptr && feet - under->GetY() < 0.15f;
        if (running && grounded && (ahead == nullptr || ahead->GetY() > feet + 0.5f)) {
            runner->SetVelocityY(JUMP_SPEED);
        }
        runner->SetVelocityX(running ? RUN_SPEED : 0.0f);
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

    GameSession session{harness};
    Game* game = nullptr;
    ObjectSpawner* spawner = nullptr;
    SectionSpawner* sections = nullptr;
    GameCamera* camera = nullptr;
    physics::Body* runner = nullptr;

    // The menu's section laid while the game loaded, then the opening in its order.
    std::vector<std::string> order;
    std::set<std::string> placed;
    int onGround = 0;
    int deepest = 0;
    float worstSink = 0.0f;
    std::string worstAt;
    int falls = 0;
    std::string fellIn;
};

TEST_F(SectionRunTest, RunnerCrossesAMinuteOfSectionsOnTheirGround) {
    StartRun();
    const int frames = 60 * 60;
    for (int frame = 0; frame < frames; ++frame) Step();

    EXPECT_LT(worstSink, SINK_TOLERANCE) << "the runner sank into solid ground at " << worstAt;
    EXPECT_GT(onGround, frames / 2) << "the runner ran on the ground most of the time";
    std::string laid;
    for (const std::string& name : order) laid += " " + name;
    EXPECT_EQ(falls, 0) << "every hole of the sections can be jumped; fell at" << fellIn << " in the run of" << laid;
    // A minute at run speed crosses many sections of 35, from the opening into the endless choice.
    EXPECT_GT(runner->GetPosition().x, RUN_SPEED * 50.0f);
    EXPECT_GE(deepest, static_cast<int>(RUN_SPEED * 50.0f / 35.0f));
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"Menu", "Opening_01", "Opening_02", "Opening_03"}));
    int play = 0;
    for (const std::string& name : placed) play += name.rfind("Opening_", 0) != 0 && name != "Menu" ? 1 : 0;
    EXPECT_GE(play, 4) << "the endless generator took over after the opening";
    EXPECT_EQ(placed.count(SectionSpawner::DUMMY_SECTION), 0u) << "every name the generators gave is catalogued";

    // Ground far behind is gone, bodies and all: what is left reaches into the view or lies ahead of it.
    const float left = game->GetScreenLeft();
    for (const GroundSpawner* run : AllRuns(*spawner)) {
        EXPECT_GT(run->GetRight(), left - 40.0f) << "a run from " << run->GetLeft() << " to " << run->GetRight();
    }
}

// The same run in a window: the picture shows the ground where the runs are and the sky in their holes.
class SectionRunWindowTest : public SectionRunTest {
protected:
    void SetUp() override {
        const XvfbDisplay& display = XvfbDisplay::ForWindowTests();
        if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();
        SectionRunTest::SetUp();
    }
    void RunAndShoot();
};

TEST_F(SectionRunWindowTest, TheWindowShowsGroundRunsWithTheirHoles) {
    EXPECT_TRUE(XvfbDisplay::RunInChild([&] { RunAndShoot(); })) << "see the failures above";
}

void SectionRunWindowTest::RunAndShoot() {
    constexpr std::uint32_t RUN_SEED = 7;
    // Ten seconds in, past the opening; the runner stops a few frames before the picture so that the view is
    // where the test reads it.
    constexpr int FRAMES = 600;
    constexpr float PIXELS_PER_UNIT = 32.0f;  // 1280 pixels for the 40 units of the view
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("gromble_" + std::to_string(::getpid()) + "_section_run.png");
    std::filesystem::remove(file);
    // Frames of a phone's length, whatever the machine's load: the picture must not depend on it.
    auto backend = engine::SdlBackend::Create({.vsync = false, .targetFrameRate = 0, .audio = false,
                                               .fixedFrameTime = 1.0f / 60.0f,
                                               .screenshotPath = file.string(), .screenshotFrame = FRAMES});
    ASSERT_TRUE(backend) << "a window must open on the virtual display";
    engine::Engine::Instance().SetBackend(backend.get());
    // The sections laid, and the enemies moving in them, come from one fixed draw, whatever the tests before this
    // one in the same process drew.
    engine::Random::InitState(RUN_SEED);
    StartRun();
    // The welcome popup of a first start would cover the view.
    ASSERT_TRUE(session.CloseMenus());
    // The environment's own sky picture would cover the clear colour the holes are told by.
    for (const char* environment : {"Jungle", "JungleNight", "Desert", "DesertNight", "Mothership"}) {
        if (engine::SceneObject* background = engine::SceneObject::Find(std::string("Background") + environment)) {
            background->Destroy();
        }
    }
    for (int frame = 1; frame <= FRAMES + 10 && !engine::Engine::Instance().IsQuitRequested(); ++frame) {
        Step(frame < FRAMES - 20);
    }
    ASSERT_TRUE(backend->ScreenshotWritten());
    const auto shot = engine::Texture::FromPng(engine::DiskFile::Read(file).data);
    if (const char* keep = std::getenv("GROMBLE_KEEP_SCREENSHOTS")) {
        std::filesystem::copy_file(file, std::filesystem::path(keep) / "section_run.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(file);
    ASSERT_TRUE(shot);

    const physics::Vector2 centre = camera->GetDisplayPosition();
    const float viewLeft = centre.x - 20.0f;
    const float viewTop = centre.y + 11.25f;
    const auto at = [&](float x, float y) {
        return shot->GetPixel(static_cast<int>((x - viewLeft) * PIXELS_PER_UNIT),
                              static_cast<int>((viewTop - y) * PIXELS_PER_UNIT));
    };
    // The sky is one colour; the view's top corner shows it, above everything the sections hold.
    const engine::Color skyColour = at(viewLeft + 0.2f, viewTop - 0.2f);
    const auto sky = [&](float x, float y) {
        const engine::Color c = at(x, y);
        return std::abs(c.r - skyColour.r) < 0.06f && std::abs(c.g - skyColour.g) < 0.06f &&
               std::abs(c.b - skyColour.b) < 0.06f;
    };
    // Down the view a unit at a time, a little below ground height: solid ground covers the sky, holes show it.
    int ground = 0;
    int holes = 0;
    for (float x = viewLeft + 0.5f; x < viewLeft + 40.0f; x += 1.0f) {
        const GroundSpawner* run = SolidRunUnder(*spawner, x);
        const bool covered = run != nullptr && x > run->GetLeft() + 0.3f && x < run->GetRight() - 0.3f;
        if (covered && run->GetY() < 1.0f) {
            ++ground;
            EXPECT_FALSE(sky(x, run->GetY() - 1.0f)) << "ground at x " << x;
        } else if (run == nullptr && RunBelow(*spawner, x, 100.0f) == nullptr) {
            ++holes;
            EXPECT_TRUE(sky(x, -1.0f)) << "a hole at x " << x;
        }
    }
    EXPECT_GT(ground, 10) << "the view shows ground";
    RecordProperty("holes", holes);
}

}  // namespace
}  // namespace gromble::test
