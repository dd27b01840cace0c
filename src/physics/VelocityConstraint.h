#pragma once

#include "physics/ArrayCacheItem.h"
#include "physics/Vector2.h"

namespace physics {

class Body;

// Removes approach speed along the normal and applies friction; no restitution.
class VelocityConstraint : public ArrayCacheItem {
public:
    void Reset() override {
        bodyA = bodyB = nullptr;
        normalImpulse = tangentImpulse = 0.0f;
    }
    void Resolve();

    Body* bodyA = nullptr;
    Body* bodyB = nullptr;
    Vector2 normal;
    float normalImpulse = 0.0f;
    float tangentImpulse = 0.0f;
};

}  // namespace physics
