// Whole game frames of a seeded headless run: the physics, the hero and the level objects, the spawners, the
// camera and the draw list, over a minute of game time at 60 frames a second, with the hero jumping now and then
// as a player would. Each frame is timed on its own; the report gives the median and the worst frame and the heap
// allocations of the minute after the first second (the pools and caches fill during the first). Target: under
// 1 ms a frame (a low-end phone is 10 to 20 times slower than this machine) and no allocation per frame. A second
// case opens and closes the pause menu again and again over a run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/Game.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/Engine.h"
#include "ui/MenuConsent.h"
#include "ui/MenuMain.h"
#include "ui/UIManager.h"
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

// Frames until done() holds, at most ten seconds of them.
template <class Done>
bool RunUntil(engine::Engine& engine, Done done) {
    for (int i = 0; i < 10 * FRAMES_PER_SECOND && !done(); ++i) engine.RunFrame();
    return done();
}

// The seeded game started the way the boot starts it, with its sound set-up (without it every sound falls back on
// an empty pack and logs its absence on every play), then a run begun as a player begins the first: the consent
// accepted, then the main menu's Play. Without those two the consent stayed over the whole run and took the
// script's taps (the first opened a legal page), so the hero never jumped.
bool StartFirstRun(engine::Engine& engine, engine::HeadlessBackend& backend) {
    bench::StartSeededGame(engine, backend, SEED, true);
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return false;
    const auto shown = [ui](MenuScene::MenuType type) {
        const MenuScene* top = ui->GetTopMenu();
        return top != nullptr && top->GetMenuType() == type && top->IsMenuShow() && !ui->IsInTransition();
    };
    using Type = MenuScene::MenuType;
    // A second start in the same program finds the consent given by the first.
    if (!RunUntil(engine, [&] { return shown(Type::MENU_CONSENT) || shown(Type::MENU_MAIN); })) return false;
    if (shown(Type::MENU_CONSENT)) static_cast<MenuConsent*>(ui->GetTopMenu())->OnAcceptPressed();
    if (!RunUntil(engine, [&] { return shown(Type::MENU_MAIN); })) return false;
    static_cast<MenuMain*>(ui->GetTopMenu())->OnPlayPressed();
    return RunUntil(engine, [ui] { return ui->GetTopMenu() == nullptr && Game::Instance()->IsPlaying(); });
}

void StopGame(engine::Engine& engine) {
    engine::InputScript::Stop();
    engine.ResetForTests();
    engine.SetBackend(nullptr);
}

bool StartFirstRunOrSkip(benchmark::State& state, engine::Engine& engine, engine::HeadlessBackend& backend) {
    if (StartFirstRun(engine, backend)) return true;
    state.SkipWithError("the consent and the main menu did not lead to a run");
    StopGame(engine);
    return false;
}

void BM_RunFrame(benchmark::State& state) {
    engine::HeadlessBackend backend;
    engine::Engine& engine = engine::Engine::Instance();
    if (!StartFirstRunOrSkip(state, engine, backend)) return;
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
    StopGame(engine);
}
BENCHMARK(BM_RunFrame)->Iterations(MEASURED_FRAMES)->Unit(benchmark::kMicrosecond);

// The pause menu opened and closed again and again over a run, as a player pauses and resumes: each close
// releases what only the menu held, as every pop does. After a first opening, each iteration is one opening
// and closing; `open_us` is the median wall time of the call that builds the menu, `allocs_per_opening` the heap
// allocations of a whole opening and closing.
void BM_MenuReopen(benchmark::State& state) {
    // The run before ends paused under its result menu, and the pause count outlives the scenes.
    Game::ResetForTests();
    engine::HeadlessBackend backend;
    engine::Engine& engine = engine::Engine::Instance();
    if (!StartFirstRunOrSkip(state, engine, backend)) return;
    UIManager* ui = UIManager::Instance();
    const auto settled = [ui] { return !ui->IsInTransition(); };
    std::vector<double> micros;
    bool failed = false;
    const auto openAndClose = [&] {
        const auto begin = std::chrono::steady_clock::now();
        ui->OpenPauseMenu();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        const auto paused = [ui] { return ui->GetTopMenuType() == MenuScene::MenuType::MENU_PAUSE; };
        failed |= !RunUntil(engine, [&] { return settled() && paused(); });
        ui->PopMenu([] { Game::Unpause(); });
        failed |= !RunUntil(engine, [&] { return settled() && ui->GetTopMenu() == nullptr; });
        // The release of what only the closed menu held comes a frame after the pop's end.
        engine.RunFrame();
        engine.RunFrame();
    };
    openAndClose();
    micros.clear();
    const long allocationsBefore = allocations.load();
    for (auto _ : state) openAndClose();
    const long allocated = allocations.load() - allocationsBefore;
    if (failed) {
        state.SkipWithError("the pause menu did not open and close");
    } else {
        std::sort(micros.begin(), micros.end());
        state.counters["open_us"] = micros[micros.size() / 2];
        state.counters["allocs_per_opening"] = static_cast<double>(allocated) / static_cast<double>(micros.size());
    }
    StopGame(engine);
}
BENCHMARK(BM_MenuReopen)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
