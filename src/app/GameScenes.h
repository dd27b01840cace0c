#pragma once

namespace engine {
class Scene;
}

// Registers the builders of the scenes "boot" and "game"; each, started alone, brings in the other. The boot
// scene carries the start-up that builds and starts Game once the game scene is there.
void RegisterGameScenes();

// Makes the game scene's objects from the scene asset "Scenes/Game", in its order.
void BuildGameScene(engine::Scene& scene);
