#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// Hides its own scene object; bound to animation events and buttons.
class SceneNodeDeactivator : public engine::Behaviour {
public:
    void Deactivate() { Owner().SetActive(false); }
};

REGISTER_COMPONENT(SceneNodeDeactivator);
