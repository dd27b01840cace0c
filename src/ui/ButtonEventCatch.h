#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UIEvent.h"

// Passes a button animation's start and end on to the handlers its template names, so a screen can act when a
// press animation has played out rather than at the press.
class ButtonEventCatch : public engine::Behaviour {
public:
    // Fields: "AnimationCallBack" and "AnimationStartCall", handler bindings as a button's "onClick".
    void ReadFields(const nlohmann::json& fields) override;

    // Clip events.
    void OnAnimationStart() { TriggerAnimationStart(); }
    void OnButtonAnimFinish() { TriggerCallBack(); }

    void TriggerAnimationStart();
    void TriggerCallBack();

private:
    void Call(const std::vector<engine::UIHandlers::Binding>& actions);

    std::vector<engine::UIHandlers::Binding> AnimationCallBack;
    std::vector<engine::UIHandlers::Binding> AnimationStartCall;
};

REGISTER_COMPONENT(ButtonEventCatch);
