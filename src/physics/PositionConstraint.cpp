#include "physics/PositionConstraint.h"

#include "physics/Body.h"

namespace physics {

void PositionConstraint::Resolve() {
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
