/*
 * Connects two animation clip events to handler lists read from the template. Each event runs its
 * own list through Call, in the template's order, with this object as the owner and empty braces
 * as the last argument; an empty list does nothing.
 */
#include "ui/ButtonEventCatch.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEvents.h"

REGISTER_ANIMATION_EVENT(ButtonEventCatch, OnAnimationStart);
REGISTER_ANIMATION_EVENT(ButtonEventCatch, OnButtonAnimFinish);

void ButtonEventCatch::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    AnimationCallBack = engine::UIHandlers::ReadBindings(fields, "AnimationCallBack");
    AnimationStartCall = engine::UIHandlers::ReadBindings(fields, "AnimationStartCall");
}

void ButtonEventCatch::TriggerAnimationStart() { Call(AnimationStartCall); }

void ButtonEventCatch::TriggerCallBack() { Call(AnimationCallBack); }

void ButtonEventCatch::Call(const std::vector<engine::UIHandlers::Binding>& actions) {
    for (const engine::UIHandlers::Binding& action : actions) engine::UIHandlers::Call(Owner(), action, {});
}
