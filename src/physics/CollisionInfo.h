#pragma once

#include "physics/Vector2.h"

namespace physics {

class Body;
class Shape;

// What a contact callback receives every step while two bodies touch.
struct CollisionInfo {
    Body* other = nullptr;
    Shape* shape = nullptr;
    Vector2 normal;        // unit, from the other body towards the receiver
    Vector2 hitOffset;     // receiver's contact point minus its position
    float existingTime = 0.0f;  // 0 at the first report, then the time already reported
};

}  // namespace physics
