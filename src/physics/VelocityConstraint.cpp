/*
 * Solves one contact's friction, then its normal push, keeping running impulse totals so a later
 * pass can take back part of an earlier one.
 */
#include "physics/VelocityConstraint.h"

#include <algorithm>
#include <cmath>

#include "physics/Body.h"

namespace physics {

void VelocityConstraint::Resolve() {
    float mA = bodyA->GetInvMass();
    float mB = bodyB->GetInvMass();
    float sum = mA + mB;
    if (sum == 0.0f) return;
    Vector2 vr = bodyB->GetVelocity() - bodyA->GetVelocity();
    Vector2 tangent(normal.y, -normal.x);

    // Friction, bounded by the normal impulse gathered so far.
    float mu = std::sqrt(bodyA->GetFriction() * bodyB->GetFriction());
    float vt = Dot(vr, tangent);
    // The limit holds for the total; while normalImpulse is still 0 the range is empty and
    // friction does nothing.
    float newTangent = std::clamp(tangentImpulse - vt / sum, -mu * normalImpulse, mu * normalImpulse);
    float delta = newTangent - tangentImpulse;
    tangentImpulse = newTangent;
    bodyA->velocity -= tangent * delta * mA;
    bodyB->velocity += tangent * delta * mB;

    // Normal: only ever pushes apart.
    float vn = Dot(vr, normal);
    // With sum 2, vn -4 raises a total of 0 to 2; a later vn of 6 gives -1, clamped to 0, so delta
    // is -2.
    float newNormal = std::max(normalImpulse - vn / sum, 0.0f);
    delta = newNormal - normalImpulse;
    normalImpulse = newNormal;
    bodyA->velocity -= normal * delta * mA;
    bodyB->velocity += normal * delta * mB;
}

}  // namespace physics
