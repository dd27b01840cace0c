// The wall time of a headless start from the boot scene, as a player starts the game: the online framework's
// boot, three black frames, the logo's whole animation, the game scene loading under the splash screen, up to
// the game's started frame (the first screen is asked for in the frame before). Headless frames run as fast as
// they can, so the logo's seconds and the splash's minimum cost frames, not wall time. Target: under 0.5 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "GameScenes.h"
#include "core/Game.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "generation/GrombleDatabase.h"
#include "online/bridge/NativeLibrary.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/AchievementMgr.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/Localization.h"
#include "progression/RunRecord.h"
#include "progression/SaveMgr.h"
#include "progression/ShopMgr.h"
#include "progression/TrackingMgr.h"

namespace {

// Everything a start builds goes, as at a new process: the scenes, the framework, the managers; the save is a
// fresh install's, kept in memory.
void FreshProcess(engine::Engine& engine) {
    engine.ResetForTests();
    engine::Prefs::ResetForTests();
    Game::ResetForTests();
    GrombleDatabase::ResetForTests();
    ShopMgr::Destroy();
    GameSettingMgr::Destroy();
    SkerraWrapper::ResetForTests();
    SaveMgr::ResetForTests(std::make_shared<SaveStorage::InMemory>());
    GameSave::ResetForTests();
    RunRecord::Destroy();
    AchievementMgr::Destroy();
    TrackingMgr::Destroy();
    Localization::Destroy();
}

void BM_BootToFirstScreen(benchmark::State& state) {
    engine::HeadlessBackend backend;
    engine::Engine& engine = engine::Engine::Instance();
    engine.SetBackend(&backend);
    engine::Resources::SetDataRoot(GROMBLE_DATA_DIR);
    NativeLibrary::Instance().SetPath(GROMBLE_NATIVE_LIBRARY);
    const std::filesystem::path files = std::filesystem::temp_directory_path() / "gromble_bench_boot";
    std::filesystem::create_directories(files);
    OnlineLibsCBridge::SetApplicationDataPath(files.string());
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshProcess(engine);
        RegisterGameScenes();
        state.ResumeTiming();
        engine::SceneManager::Instance().LoadScene("boot");
        while (Game::Instance() == nullptr || !Game::Instance()->HasStarted()) engine.RunFrame();
        frames = engine::Time::FrameCount();
    }
    state.counters["frames"] = frames;
    FreshProcess(engine);
    engine.SetBackend(nullptr);
    std::filesystem::remove_all(files);
}
BENCHMARK(BM_BootToFirstScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
