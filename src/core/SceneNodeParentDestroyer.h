#pragma once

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
