#pragma once

#include "engine/anim/AnimationEvents.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// Hides its own scene object; bound to animation events and buttons.
class SceneNodeDeactivator : public engine::Behaviour {
public:
    void Deactivate() { Owner().SetActive(false); }
};

REGISTER_COMPONENT(SceneNodeDeactivator);
// Clips name the method their last frame calls: without this an effect that ends itself stays on screen.
[[maybe_unused]] inline const bool gromble_deactivate_event_of_SceneNodeDeactivator =
    ::engine::AnimationEvents::RegisterMethod<SceneNodeDeactivator>("Deactivate", &SceneNodeDeactivator::Deactivate);
