#pragma once

#include <string_view>

namespace engine {
class Scene;
}

// Registers the builders of the scenes "boot" and "game", each made from its scene asset ("Scenes/Boot",
// "Scenes/Game"). Each carries a boot loader: started from "boot", the game shows its start-up screens; started
// from "game" alone, it builds with none. Either brings in the other. Without the loaders the scenes are only
// made, and nothing starts: tests make them so to look at the objects.
void RegisterGameScenes(bool withBootLoaders = true);

// Makes a scene's objects from its scene asset, in the asset's order; without the boot loader when asked.
void BuildSceneFromAsset(std::string_view asset, bool withBootLoader);
