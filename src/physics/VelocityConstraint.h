#pragma once

#include <algorithm>
#include <cmath>

#include "physics/Body.h"
#include "physics/Vector2.h"

namespace physics {

// Removes approach speed along the normal and applies friction; no restitution.
class VelocityConstraint {
public:
    // What stays the same over the step's passes, taken once before the first.
    void Prepare();
    // EXACT: this constraint's exact inverse is known to be set (so its mass sum is not
    // zero), which spares the pass its tests.
    template <bool EXACT = false>
    void Resolve();
    bool HasExactInverse() const { return exactInverse != 0.0f; }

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
    // 1 / invMassSum when that sum is a power of two: then multiplying by it gives the
    // quotient bit for bit, without the division's latency in the solver's chain.
    float exactInverse = 0.0f;
    float friction = 0.0f;
};

inline void VelocityConstraint::Prepare() {
    invMassA = bodyA->GetInvMass();
    invMassB = bodyB->GetInvMass();
    invMassSum = invMassA + invMassB;
    exactInverse = ExactInverse(invMassSum);
    tangent = Vector2(normal.y, -normal.x);
    friction = std::sqrt(bodyA->GetFriction() * bodyB->GetFriction());
}

// Inline: the solver loop runs it for every contact several times a step.
template <bool EXACT>
inline void VelocityConstraint::Resolve() {
    const float mA = invMassA;
    const float mB = invMassB;
    const float sum = invMassSum;
    if (!EXACT && sum == 0.0f) return;
    // The two bodies of a contact are never one body: their speeds stay in registers.
    Vector2 vA = bodyA->velocity;
    Vector2 vB = bodyB->velocity;
    Vector2 vr = vB - vA;

    // Friction, bounded by the normal impulse gathered so far; then the normal part, which
    // only ever pushes apart. Both from the relative speed before either.
    float vt = Dot(vr, tangent);
    float vn = Dot(vr, normal);
    float tangentStep, normalStep;
    if (EXACT || exactInverse != 0.0f) {
        tangentStep = vt * exactInverse;
        normalStep = vn * exactInverse;
    } else {
        tangentStep = vt / sum;
        normalStep = vn / sum;
    }
    float newTangent = std::clamp(tangentImpulse - tangentStep, -friction * normalImpulse, friction * normalImpulse);
    float delta = newTangent - tangentImpulse;
    tangentImpulse = newTangent;
    vA -= tangent * delta * mA;
    vB += tangent * delta * mB;

    float newNormal = std::max(normalImpulse - normalStep, 0.0f);
    delta = newNormal - normalImpulse;
    normalImpulse = newNormal;
    vA -= normal * delta * mA;
    vB += normal * delta * mB;
    bodyA->velocity = vA;
    bodyB->velocity = vB;
}

}  // namespace physics
