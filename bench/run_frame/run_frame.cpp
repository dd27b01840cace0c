// Whole game frames of a seeded headless run: the physics, the hero and the level objects, the spawners, the
// camera and the draw list, over a minute of game time at 60 frames a second, with the hero jumping now and then
// as a player would. Each frame is timed on its own; the report gives the median and the worst frame and the heap
// allocations of the minute after the first second (the pools and caches fill during the first). Target: under
// 1 ms a frame (a low-end phone is 10 to 20 times slower than this machine) and no allocation per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/Game.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "AllocationHook.h"
#include "StartedGame.h"

namespace {

constexpr int FRAMES_PER_SECOND = 60;
constexpr int MEASURED_FRAMES = 60 * FRAMES_PER_SECOND;
constexpr int WARM_UP_FRAMES = FRAMES_PER_SECOND;
constexpr std::uint32_t SEED = 9;

// A double jump every 1.5 s, from the start of the run to well past the minute.
engine::InputScript Jumps() {
    std::string text;
    for (int i = 1; i < 70; ++i) {
        const double at = 1.5 * i;
        text += std::to_string(at) + " tap\n" + std::to_string(at + 0.2) + " tap\n";
    }
    std::string error;
    return *engine::InputScript::Parse(text, error);
}

void BM_RunFrame(benchmark::State& state) {
    engine::HeadlessBackend backend;
    engine::Engine& engine = engine::Engine::Instance();
    engine.SetBackend(&backend);
    engine::Resources::SetDataRoot(GROMBLE_DATA_DIR);
    engine::Random::InitState(SEED);
    // With the boot's sound set-up, as the game runs: without it every sound falls back on an empty pack and
    // logs its absence on every play.
    bench::StartGame(engine, true);
    // The main menu's Play.
    Game::Instance()->StartRun();
    engine::InputScript::Play(Jumps());
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.RunFrame();

    std::vector<double> micros;
    micros.reserve(MEASURED_FRAMES);
    const long allocationsBefore = allocations.load();
    int allocatingFrames = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        const auto begin = std::chrono::steady_clock::now();
        engine.RunFrame();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        if (allocations.load() != before) ++allocatingFrames;
    }
    const long allocated = allocations.load() - allocationsBefore;
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["worst_us"] = sorted.back();
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(sorted.size());
    // Frames that allocated at all: what is left once the steady frames allocate nothing is events (a menu
    // opening, a label's first text, a new kind of section).
    state.counters["allocating_frames"] = allocatingFrames;
    Game* game = Game::Instance();
    state.counters["distance"] = game != nullptr ? game->GetRunDistance() : 0.0;
    state.counters["hero_alive"] = game != nullptr && game->IsPlayerAlive() ? 1 : 0;
    engine::InputScript::Stop();
    engine.ResetForTests();
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_RunFrame)->Iterations(MEASURED_FRAMES)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
