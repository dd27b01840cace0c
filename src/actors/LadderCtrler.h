#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "physics/Vector2.h"

// The helicopter's rope ladder that catches up with the running hero and carries him through a helicopter dash.
// Least form: what the hero calls on it, doing nothing yet.
class LadderCtrler : public engine::Behaviour {
public:
    void SyncPosition(float x, float y) {
        (void)x;
        (void)y;
    }
    // Lets the hero go: the ladder flies off.
    void End() {}
    physics::Vector2 GetHangPosition() const { return {}; }
    physics::Vector2 GetPlayerPosition() const { return {}; }
};

REGISTER_COMPONENT(LadderCtrler);
