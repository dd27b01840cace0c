#include "GameScenes.h"

#include "engine/SceneManager.h"

// The game core fills these in; until then the scenes are empty and the loop just runs frames.
void RegisterGameScenes() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    scenes.RegisterBuilder("boot", [](engine::Scene&) {}, {"game"});
    scenes.RegisterBuilder("game", [](engine::Scene&) {}, {"boot"});
}
