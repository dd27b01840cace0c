#pragma once

#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

// Medals claimed on a screen fly from `from` to the purchase bar's coin, and `landed` runs when they arrive. Without
// the flight's template or a UI manager the coins land at once.
void FlyCoinsToCounter(engine::SceneObject* from, const std::string& templatePath, std::function<void()> landed);
