#pragma once

#include "engine/anim/AnimationEvents.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// Destroys the scene object above its own: lets a child's animation end the whole effect.
class SceneNodeParentDestroyer : public engine::Behaviour {
public:
    void Kill() {
        if (auto* parent = Owner().Parent()) parent->Destroy();
    }
};

REGISTER_COMPONENT(SceneNodeParentDestroyer);
// Clips name the method their last frame calls: without this an effect that ends itself stays on screen.
[[maybe_unused]] inline const bool gromble_kill_event_of_SceneNodeParentDestroyer =
    ::engine::AnimationEvents::RegisterMethod<SceneNodeParentDestroyer>("Kill", &SceneNodeParentDestroyer::Kill);
