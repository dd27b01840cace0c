#pragma once

#include <algorithm>
#include <cmath>

#include "physics/Body.h"
#include "physics/Vector2.h"

namespace physics {

// Removes the overlap left after integration, shared by inverse mass (no slop).
class PositionConstraint {
public:
    // What stays the same over the step's passes, taken once before the first.
    void Prepare();
    template <bool EXACT = false>  // as in VelocityConstraint
    void Resolve();
    bool HasExactInverse() const { return exactInverse != 0.0f; }

    Body* bodyA = nullptr;
    Body* bodyB = nullptr;
    Vector2 normal;  // from A towards B
    Vector2 offsetA;
    Vector2 offsetB;

private:
    float invMassA = 0.0f;
    float invMassB = 0.0f;
    float invMassSum = 0.0f;
    float exactInverse = 0.0f;  // as in VelocityConstraint
};

inline void PositionConstraint::Prepare() {
    invMassA = bodyA->GetInvMass();
    invMassB = bodyB->GetInvMass();
    invMassSum = invMassA + invMassB;
    exactInverse = ExactInverse(invMassSum);
}

// Inline: the solver loop runs it for every contact several times a step.
template <bool EXACT>
inline void PositionConstraint::Resolve() {
    const float mA = invMassA;
    const float mB = invMassB;
    // Two immovable bodies: nothing to share the correction between.
    if (!EXACT && invMassSum == 0.0f) return;
    Vector2 qA = bodyA->position + offsetA;
    Vector2 qB = bodyB->position + offsetB;
    float s = Dot(qB - qA, normal);
    if (s < 0.0f) {
        Vector2 p = normal * (EXACT || exactInverse != 0.0f ? -s * exactInverse : -s / invMassSum);
        bodyA->Translate(-p * mA);
        bodyB->Translate(p * mB);
    }
}

}  // namespace physics
