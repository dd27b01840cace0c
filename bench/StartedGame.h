#pragma once

// The two game scenes made without their loaders, and the game started the way the boot starts it, for the
// benchmarks that measure frames of the real game scene. Needs GameScenes.cpp in the program.
#include <cstdint>
#include <memory>

#include "GameScenes.h"
#include "core/Game.h"
#include "progression/GameSave.h"
#include "progression/SoundMgr.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/backend/Backend.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace bench {

class StartDriver : public engine::Behaviour {};

// Runs frames until Game's Init and StartGame have finished. withSounds: the boot's sound set-up first (the sound
// manager's channels and the sound definitions), so the heroes and pickups play from their real packs; without it
// every sound falls back on an empty pack and logs its absence, which a bench of the actors' own cost must not count.
inline void StartGame(engine::Engine& engine, bool withSounds = false) {
    engine.ResetForTests();
    // A returning player's save: the first launch's lessons would lock the keys and stop the clock of the run
    // the benchmarks time.
    engine::Prefs::SetInt(GameSave::PREF_COMPLETED_STEP_TUTORIAL, static_cast<int>(Game::TutorialStep::ALL));
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    RegisterGameScenes(false);
    scenes.LoadScene("boot");
    scenes.LoadSceneAdditive("game");
    engine.RunFrame();
    if (withSounds) {
        SoundMgr::Instance().Init();
        engine.RunFrame();
    }
    Game* game = Game::Instance();
    auto* driver = engine::SceneObject::Create("Driver")->AddComponent<StartDriver>();
    auto started = std::make_shared<bool>(false);
    driver->StartRoutine([](Game* g, std::shared_ptr<bool> done) -> engine::Routine {
        co_await g->Init(nullptr);
        co_await g->StartGame();
        *done = true;
    }(game, started));
    while (!*started) engine.RunFrame();
}

// StartGame on the given backend, from this checkout's data, with the one random generator seeded first.
inline void StartSeededGame(engine::Engine& engine, engine::Backend& backend, std::uint32_t seed,
                            bool withSounds = false) {
    engine.SetBackend(&backend);
    engine::Resources::SetDataRoot(GROMBLE_DATA_DIR);
    engine::Random::InitState(seed);
    StartGame(engine, withSounds);
}

}  // namespace bench
