#include "GameScenes.h"

#include "core/GraphicProfiler.h"
#include "engine/scene/SceneManager.h"

// The game core fills these in; until then the scenes are empty and the loop just runs frames.
void RegisterGameScenes() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    // The quality profile is decided before anything reads its switches.
    scenes.RegisterBuilder("boot", [](engine::Scene&) { GraphicProfiler::Init(); }, {"game"});
    scenes.RegisterBuilder("game", [](engine::Scene&) {}, {"boot"});
}
