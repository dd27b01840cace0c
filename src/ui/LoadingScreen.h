#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// The busy overlay the UI manager shows while something the player waits for is under way.
class LoadingScreen : public engine::Behaviour {
public:
    void SetActive(bool value) { Owner().SetActive(value); }
    bool IsShown() const { return Owner().ActiveSelf(); }
};

REGISTER_COMPONENT(LoadingScreen);
