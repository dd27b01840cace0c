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
    // What stays the same over the step's passes, taken once before the first.
    void Prepare();
    void Resolve();

    Body* bodyA = nullptr;
    Body* bodyB = nullptr;
    Vector2 normal;
    float normalImpulse = 0.0f;
    float tangentImpulse = 0.0f;

private:
    Vector2 tangent;
    float invMassA = 0.0f;
    float invMassB = 0.0f;
    float invMassSum = 0.0f;
    float friction = 0.0f;
};

inline void VelocityConstraint::Prepare() {
    invMassA = bodyA->GetInvMass();
    invMassB = bodyB->GetInvMass();
    invMassSum = invMassA + invMassB;
    tangent = Vector2(normal.y, -normal.x);
    friction = std::sqrt(bodyA->GetFriction() * bodyB->GetFriction());
}

// Inline: the solver loop runs it for every contact several times a step.
inline void VelocityConstraint::Resolve() {
    const float mA = invMassA;
    const float mB = invMassB;
    const float sum = invMassSum;
    if (sum == 0.0f) return;
    Vector2 vr = bodyB->velocity - bodyA->velocity;

    // Friction, bounded by the normal impulse gathered so far.
    float vt = Dot(vr, tangent);
    float newTangent = std::clamp(tangentImpulse - vt / sum, -friction * normalImpulse, friction * normalImpulse);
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
