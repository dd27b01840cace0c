#pragma once

#include <algorithm>
#include <cmath>

#include "physics/ArrayCacheItem.h"
#include "physics/Body.h"
#include "physics/Vector2.h"

namespace physics {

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

// Inline: the solver loop runs it for every contact several times a step.
inline void VelocityConstraint::Resolve() {
    float mA = bodyA->GetInvMass();
    float mB = bodyB->GetInvMass();
    float sum = mA + mB;
    if (sum == 0.0f) return;
    Vector2 vr = bodyB->GetVelocity() - bodyA->GetVelocity();
    Vector2 tangent(normal.y, -normal.x);

    // Friction, bounded by the normal impulse gathered so far.
    float mu = std::sqrt(bodyA->GetFriction() * bodyB->GetFriction());
    float vt = Dot(vr, tangent);
    float newTangent = std::clamp(tangentImpulse - vt / sum, -mu * normalImpulse, mu * normalImpulse);
    float delta = newTangent - tangentImpulse;
    tangentImpulse = newTangent;
    bodyA->velocity -= tangent * delta * mA;
    bodyB->velocity += tangent * delta * mB;

    // Normal: only ever pushes apart.
    float vn = Dot(vr, normal);
    float newNormal = std::max(normalImpulse - vn / sum, 0.0f);
    delta = newNormal - normalImpulse;
    normalImpulse = newNormal;
    bodyA->velocity -= normal * delta * mA;
    bodyB->velocity += normal * delta * mB;
}

}  // namespace physics
