/*
 * Passes a component's transform, activity and destruction requests on to its owner object and the
 * engine. Setting the enabled flag to the value it already has stops early, so the hook runs on
 * real changes only.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"

namespace engine {

Transform& Component::GetTransform() const { return owner->GetTransform(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    OnEnabledFlagChanged();
}

void Component::OnEnabledFlagChanged() { Engine::Instance().ReconcileComponent(*this); }

bool Component::IsActiveAndEnabled() const { return enabled && owner->ActiveInHierarchy(); }

void Component::ReadFields(const nlohmann::json& fields) { (void)fields; }

void Component::Destroy() { Engine::Instance().Destroy(this); }

}  // namespace engine
