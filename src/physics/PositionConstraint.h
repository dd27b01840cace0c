#pragma once

#include "physics/ArrayCacheItem.h"
#include "physics/Vector2.h"

namespace physics {

class Body;

// Removes the overlap left after integration, shared by inverse mass (no slop).
class PositionConstraint : public ArrayCacheItem {
public:
    void Reset() override { bodyA = bodyB = nullptr; }
    void Resolve();

    Body* bodyA = nullptr;
    Body* bodyB = nullptr;
    Vector2 normal;  // from A towards B
    Vector2 offsetA;
    Vector2 offsetB;
};

}  // namespace physics
