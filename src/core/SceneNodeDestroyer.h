#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// Destroys its own scene object; bound to animation events and buttons.
class SceneNodeDestroyer : public engine::Behaviour {
public:
    void Kill() { Owner().Destroy(); }
};

REGISTER_COMPONENT(SceneNodeDestroyer);
