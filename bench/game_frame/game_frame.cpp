// The cost of one frame of the run cycle with 300 dynamic level objects and the physics left out (the objects
// have no bodies, so the world's steps are empty): the clock, the steps with every object's Run and PostRun,
// the display blend, the spawners and every object's Update and PostUpdate. Measured alone (Game's update and
// late update) and inside whole headless engine frames. Target: under 50 µs a frame and no heap allocation in
// steady state.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "GameScenes.h"
#include "core/Game.h"
#include "core/LevelObject.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "AllocationHook.h"
#include "StartedGame.h"

namespace {

constexpr int OBJECTS = 300;

// A runner of the size a small actor is: it moves on its own in Run and reads its position in Update.
class Runner : public LevelObject {
public:
    void Reset() override {
        LevelObject::Reset();
        isStatic = false;
        // They roam far beyond the screen, which the camera does not move here: the window must keep them.
        shouldUnspawnOOB = false;
    }
    void Run(float dt) override {
        LevelObject::Run(dt);
        physics::Vector2 next = position + physics::Vector2{speed * dt, 0.0f};
        if (next.x > 100.0f) next.x = -100.0f;
        Move(next);
    }
    void Update(float dt) override { travelled += GetPosition().x * dt; }

    float speed = 10.0f;
    float travelled = 0.0f;
};

// The two scenes made without their loaders and the game started the way the boot does it, with the runners
// listed by the spawner.
std::vector<std::unique_ptr<Runner>> StartGame(engine::Engine& engine) {
    bench::StartGame(engine);
    std::vector<std::unique_ptr<Runner>> runners;
    for (int i = 0; i < OBJECTS; ++i) {
        auto runner = std::make_unique<Runner>();
        runner->Reset();
        runner->Init(engine::SceneObject::Create("Runner"), nullptr, {-0.5f, 0.0f}, {0.5f, 1.0f},
                     {static_cast<float>(i % 100), static_cast<float>(i / 100)}, 0.0f, {1.0f, 1.0f}, 0, nullptr);
        ObjectSpawner::Instance()->ManageLevelObject(runner.get());
        runners.push_back(std::move(runner));
    }
    // Let the loads of the start-up finish and the lists settle.
    for (int i = 0; i < 120; ++i) engine.RunFrame();
    return runners;
}

// The headless backend with its draw step left out: the game's cycle and the engine's bookkeeping.
class NoDrawBackend : public engine::HeadlessBackend {
public:
    void Render(engine::Engine&) override {}
};

// Arg 1: the whole headless frame, drawing the (empty) game scene included; arg 0: without the draw step.
void BM_GameFrame(benchmark::State& state) {
    engine::HeadlessBackend drawing;
    NoDrawBackend notDrawing;
    engine::Engine& engine = engine::Engine::Instance();
    engine.SetBackend(state.range(0) != 0 ? static_cast<engine::Backend*>(&drawing) : &notDrawing);
    engine::Resources::SetDataRoot(GROMBLE_DATA_DIR);
    auto runners = StartGame(engine);
    const long allocationsBefore = allocations.load();
    for (auto _ : state) engine.RunFrame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(ObjectSpawner::Instance()->GetDynamicLevelObjectList().Count());
    engine.ResetForTests();
    engine.SetBackend(nullptr);
}
// The game's own cycle alone, Game's frame update and late update as the engine calls them, each call a frame
// of the same length: what the run orchestrator costs without the engine around it.
void BM_GameCycle(benchmark::State& state) {
    NoDrawBackend backend;
    engine::Engine& engine = engine::Engine::Instance();
    engine.SetBackend(&backend);
    engine::Resources::SetDataRoot(GROMBLE_DATA_DIR);
    auto runners = StartGame(engine);
    Game* game = Game::Instance();
    const long allocationsBefore = allocations.load();
    for (auto _ : state) {
        game->Update();
        game->LateUpdate();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    engine.ResetForTests();
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_GameCycle)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_GameFrame)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
