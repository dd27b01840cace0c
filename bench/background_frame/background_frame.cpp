// One frame of a background's own work: following the camera, every layer moving (strips and water scrolling,
// the trees re-placed ahead, the chain walking, bubbles popping and drifting) and the sensors carried along. The
// camera runs at a runner's speed over a minute at 60 frames a second, so every layer keeps re-placing and
// re-laying. Each frame is timed on its own; the report gives the median and the worst frame and the heap
// allocations per frame after the first second. Target: under 20 µs a frame and no allocation per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/GameCamera.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/Engine.h"
#include "generation/Background.h"
#include "generation/ObjectSpawner.h"
#include "AllocationHook.h"
#include "StartedGame.h"

namespace {

constexpr int FRAMES_PER_SECOND = 60;
constexpr int MEASURED_FRAMES = 60 * FRAMES_PER_SECOND;
constexpr int WARM_UP_FRAMES = FRAMES_PER_SECOND;
constexpr float DT = 1.0f / FRAMES_PER_SECOND;
constexpr float SPEED = 12.0f;  // units a second, a quick run
constexpr std::uint32_t SEED = 5;

void BM_BackgroundFrame(benchmark::State& state, const char* environment) {
    engine::HeadlessBackend backend;
    engine::Engine& engine = engine::Engine::Instance();
    bench::StartSeededGame(engine, backend, SEED);
    GameCamera* camera = Game::Instance()->GetGameCamera();
    Background* background = ObjectSpawner::Instance()->SpawnBackground(environment);
    background->SetGameCamera(camera);
    float x = 0.0f;
    const auto step = [&] {
        x += SPEED * DT;
        camera->SetPosition({x, 4.5f});
        background->Run(DT);
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) step();

    std::vector<double> micros;
    micros.reserve(MEASURED_FRAMES);
    const long allocationsBefore = allocations.load();
    for (auto _ : state) {
        x += SPEED * DT;
        camera->SetPosition({x, 4.5f});
        const auto begin = std::chrono::steady_clock::now();
        background->Run(DT);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    const long allocated = allocations.load() - allocationsBefore;
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["worst_us"] = sorted.back();
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(sorted.size());
    state.counters["layers"] = static_cast<double>(background->layerProcessors.size());
    engine.ResetForTests();
    engine.SetBackend(nullptr);
}
// Every environment carries the same seven layers; the jungle's and the mothership's are the busiest pictures.
BENCHMARK_CAPTURE(BM_BackgroundFrame, Jungle, "Jungle")->Iterations(MEASURED_FRAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BackgroundFrame, Mothership, "Mothership")->Iterations(MEASURED_FRAMES)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
