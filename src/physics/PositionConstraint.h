#pragma once

#include <algorithm>
#include <cmath>

#include "physics/ArrayCacheItem.h"
#include "physics/Body.h"
#include "physics/Vector2.h"

namespace physics {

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

// Inline: the solver loop runs it for every contact several times a step.
inline void PositionConstraint::Resolve() {
    float mA = bodyA->GetInvMass();
    float mB = bodyB->GetInvMass();
    // Two immovable bodies: nothing to share the correction between.
    if (mA + mB == 0.0f) return;
    Vector2 qA = bodyA->GetPosition() + offsetA;
    Vector2 qB = bodyB->GetPosition() + offsetB;
    float s = Dot(qB - qA, normal);
    if (s < 0.0f) {
        Vector2 p = normal * (-s / (mA + mB));
        bodyA->Translate(-p * mA);
        bodyB->Translate(p * mB);
    }
}

}  // namespace physics
