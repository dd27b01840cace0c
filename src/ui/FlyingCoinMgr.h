#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "ui/UIElement.h"

namespace engine {
class SceneObject;
}

class FlyingCoin;

// A shower of coins that flies to the purchase bar when the player claims medals from a menu. The claim is
// carried out in the callback, which runs exactly once: when the last coin has landed, or at once when the
// shower goes before that (a closed menu, a restart, the scene unloaded), so a claim is never lost. The
// element destroys itself after its flight.
class FlyingCoinMgr : public UIElement {
public:
    float FlyingTime = 0.6f;

    // Fields: "FlyingTime" (seconds of real time each coin flies).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetDestination(const engine::SceneObject* target);
    void StartFlying(std::function<void()> callback);
    void SetFlyingTime(float time);

    bool IsFlying() const { return m_isFlying; }
    // Whether every coin has landed; false while one flies, and when the shower went before its end.
    bool HasLanded() const { return landed; }
    const std::vector<engine::Ref<FlyingCoin>>& Coins() const { return FlyingCoinsList; }

private:
    void RunCallback();

    std::vector<engine::Ref<FlyingCoin>> FlyingCoinsList;
    bool m_isFlying = false;
    bool landed = false;
    std::function<void()> m_flyingCallback;
};

REGISTER_COMPONENT(FlyingCoinMgr);
