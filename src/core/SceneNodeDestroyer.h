#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"

// Destroys its own scene object; bound to animation events and buttons.
class SceneNodeDestroyer : public engine::Behaviour {
public:
    void Kill() { Owner().Destroy(); }
};

REGISTER_COMPONENT(SceneNodeDestroyer);
