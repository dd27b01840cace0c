// The wall time of a restart from the end of a run to the first step of the next one, in another environment:
// the level cleared behind the frozen picture, the spawner, background and sounds of the next environment, the
// sections of the new run laid and the hero made again. The headless engine runs the frames back to back, so
// the figure is the work itself, not the frames' pacing. Target: under 0.5 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/Game.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/Engine.h"
#include "StartedGame.h"

namespace {

constexpr int FRAMES_PER_SECOND = 60;
constexpr int RESTARTS = 12;
constexpr std::uint32_t SEED = 9;

void BM_RestartIntoAnotherEnvironment(benchmark::State& state) {
    engine::HeadlessBackend backend;
    engine::Engine& engine = engine::Engine::Instance();
    bench::StartSeededGame(engine, backend, SEED);
    Game* game = Game::Instance();
    game->StartRun();

    std::vector<double> millis;
    int frames = 0;
    int changed = 0;
    for (auto _ : state) {
        // A second of the run, as a short life before the result.
        for (int i = 0; i < FRAMES_PER_SECOND; ++i) engine.RunFrame();
        const std::string before = game->GetEnvironmentName();
        const auto begin = std::chrono::steady_clock::now();
        game->RestartGame(false);
        // The restart begins at the game's next update that sees it asked; until then the old run's hero stands.
        while (!game->IsRestarting() && frames < 600 * static_cast<int>(millis.size() + 1)) {
            engine.RunFrame();
            ++frames;
        }
        while (game->IsRestarting() || !game->HasPlayer()) {
            engine.RunFrame();
            ++frames;
        }
        // The next run's first step.
        engine.RunFrame();
        ++frames;
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        if (game->GetEnvironmentName() != before) ++changed;
    }
    std::vector<double> sorted = millis;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["worst_ms"] = sorted.back();
    state.counters["frames_per_restart"] = static_cast<double>(frames) / static_cast<double>(sorted.size());
    state.counters["environment_changed"] = static_cast<double>(changed) / static_cast<double>(sorted.size());
    engine.ResetForTests();
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_RestartIntoAnotherEnvironment)->Iterations(RESTARTS)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
