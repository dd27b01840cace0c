#pragma once

#include "engine/Behaviour.h"

// Destroys its own scene object; bound to animation events and buttons.
class SceneNodeDestroyer : public engine::Behaviour {
public:
    void Kill() { Owner().Destroy(); }
};
