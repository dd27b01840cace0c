// The spawn window at run speed: sections of 200 objects each, registered one after another as the view nears
// their start, spawned from the template pools as the window reaches them and retired behind it, while effects
// come and go from their pools (a muzzle flash every frame, a collect sparkle every fourth). The view scrolls a
// quarter unit a frame, a hero's running speed at 60 frames a second; each frame is the spawner's pass plus a
// whole headless engine frame without drawing (routines, delayed calls, destruction). Target: under 100 µs a
// frame and no heap allocation per spawn or retire once the pools are warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameScenes.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "generation/ObjectSpawner.h"
#include "generation/SectionDef.h"
#include "AllocationHook.h"

namespace {

constexpr int OBJECTS_PER_SECTION = 200;
constexpr float SECTION_WIDTH = 35.0f;
constexpr float SCROLL_PER_FRAME = 0.25f;
constexpr float VIEW_WIDTH = 40.0f;
// Pooled kinds without named properties, which every spawn would copy.
const char* const KINDS[] = {"LaserSmall", "LaserMedium", "LaserLarge", "LongObstacle",
                             "StaticEnemy2", "HopperEnemy", "Barrel", "BigStaticEnemy"};

class NoDrawBackend : public engine::HeadlessBackend {
public:
    void Render(engine::Engine&) override {}
};

struct Run {
    ObjectSpawner* spawner = nullptr;
    Game* game = nullptr;
    SectionDef section;
    float left = 0.0f;
    float nextSection = 0.0f;
    int frame = 0;
    long spawns = 0;
    long retires = 0;
    long windowAllocations = 0;

    int Live() const {
        return spawner->GetStaticLevelObjectList().Count() + spawner->GetDynamicLevelObjectList().Count();
    }

    // One frame: the next section when the view nears its start, the window's pass with the effects of the
    // frame, then the engine's frame.
    void Frame(engine::Engine& engine) {
        left += SCROLL_PER_FRAME;
        game->UpdateBound(left, left + VIEW_WIDTH, 15.75f, -6.75f);
        if (nextSection < left + VIEW_WIDTH + Game::SECTION_SPAWN_OFFSET) {
            spawner->RegisterSpawnSync(section, {nextSection, 0.0f}, nullptr);
            nextSection += SECTION_WIDTH;
        }
        const int before = Live();
        // Those the pass will retire: the static list is sorted by right bound, so they are at its front.
        int retiring = 0;
        for (auto* node = spawner->GetStaticLevelObjectList().First(); node != nullptr; node = node->Next()) {
            if (!(node->value->GetMaxBound().x < left - Game::OBJECT_UNSPAWN_OFFSET)) break;
            ++retiring;
        }
        const long allocationsBefore = allocations.load();
        spawner->Run();
        spawner->SpawnSceneNode("Nozzle_Flash");
        if (frame % 4 == 0) spawner->SpawnSceneNode("Medal_Collect");
        windowAllocations += allocations.load() - allocationsBefore;
        retires += retiring;
        spawns += Live() - before + retiring;
        ++frame;
        engine.RunFrame();
    }
};

Run StartSpawner(engine::Engine& engine) {
    engine.ResetForTests();
    // A device with every effect on, so that the effects come from their pools.
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 1);
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, 1);
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    RegisterGameScenes(false);
    scenes.LoadScene("boot");
    scenes.LoadSceneAdditive("game");
    engine.RunFrame();
    Run run;
    run.game = Game::Instance();
    run.spawner = ObjectSpawner::Instance();
    run.spawner->LoadEnvironment("Jungle");
    run.spawner->Init();
    run.spawner->DelayInit();
    for (int i = 0; i < 80; ++i) engine.RunFrame();
    run.section.name = "Dense";
    run.section.width = SECTION_WIDTH;
    for (int i = 0; i < OBJECTS_PER_SECTION; ++i) {
        SectionObjectDef object;
        object.name = KINDS[i % std::size(KINDS)];
        object.position = {SECTION_WIDTH * static_cast<float>(i) / OBJECTS_PER_SECTION, 0.0f};
        run.section.objects.push_back(object);
    }
    // Laps until every pool, list and queue has grown to what the run needs.
    for (int i = 0; i < 3000; ++i) run.Frame(engine);
    run.spawns = run.retires = run.windowAllocations = 0;
    return run;
}

void BM_SpawnWindow(benchmark::State& state) {
    NoDrawBackend backend;
    engine::Engine& engine = engine::Engine::Instance();
    engine.SetBackend(&backend);
    engine::Resources::SetDataRoot(GROMBLE_DATA_DIR);
    Run run = StartSpawner(engine);
    const long allocationsBefore = allocations.load();
    for (auto _ : state) run.Frame(engine);
    const auto perFrame = [&](double total) { return total / static_cast<double>(state.iterations()); };
    state.counters["allocs_per_frame"] = perFrame(static_cast<double>(allocations.load() - allocationsBefore));
    state.counters["window_allocs_per_frame"] = perFrame(static_cast<double>(run.windowAllocations));
    state.counters["spawns_per_frame"] = perFrame(static_cast<double>(run.spawns));
    state.counters["retires_per_frame"] = perFrame(static_cast<double>(run.retires));
    state.counters["live"] = run.Live();
    engine.ResetForTests();
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_SpawnWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
