#pragma once

#include "engine/anim/AnimationEvents.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// Destroys its own scene object; bound to animation events and buttons.
class SceneNodeDestroyer : public engine::Behaviour {
public:
    void Kill() { Owner().Destroy(); }
};

REGISTER_COMPONENT(SceneNodeDestroyer);
// Clips name the method their last frame calls: without this an effect that ends itself stays on screen.
[[maybe_unused]] inline const bool gromble_kill_event_of_SceneNodeDestroyer =
    ::engine::AnimationEvents::RegisterMethod<SceneNodeDestroyer>("Kill", &SceneNodeDestroyer::Kill);
