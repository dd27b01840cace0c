#pragma once

#include <functional>

#include "ui/UIElement.h"

namespace engine {
class SceneObject;
}

// Coins that fly from a claim to the medal counter of the purchase bar; the claim completes when they land.
// This form lands them at once: the flight itself comes with the booster bar's work.
class FlyingCoinMgr : public UIElement {
public:
    void SetDestination(engine::SceneObject* target) { (void)target; }
    void SetFlyingTime(float time) { (void)time; }
    // Runs the callback when every coin has landed, then the element goes.
    void StartFlying(std::function<void()> callback);
};

REGISTER_COMPONENT(FlyingCoinMgr);
