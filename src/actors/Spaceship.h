#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "physics/Vector2.h"

namespace engine {
class Transform;
}

// The revival ship that comes for a dead hero, waits while the player decides, then either carries him back
// into the run or flies off with him. Least form: the operations the hero calls, doing nothing yet; no template
// carries the behaviour, so a hero finds no ship and goes through his revival without one.
class Spaceship : public engine::Behaviour {
public:
    void Appear(physics::Vector2 endPosition) { (void)endPosition; }
    void SetPositon(float x, float y) {
        (void)x;
        (void)y;
    }
    void AttachPlayer(engine::Transform* heroTransform) { (void)heroTransform; }
    void Fly() {}
    void Drop() {}
    void Away() {}
    bool HasGotAway() const { return true; }
    void Destroy() {}
    void Explode() {}
};

REGISTER_COMPONENT(Spaceship);
