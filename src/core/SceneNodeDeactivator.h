#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"

// Hides its own scene object; bound to animation events and buttons.
class SceneNodeDeactivator : public engine::Behaviour {
public:
    void Deactivate() { Owner().SetActive(false); }
};

REGISTER_COMPONENT(SceneNodeDeactivator);
