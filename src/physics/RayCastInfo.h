#pragma once

#include "physics/Vector2.h"

namespace physics {

class Body;
class Shape;

// Record of a ray cast. The caller sets fraction to the largest share of the ray to
// consider (1 for all of it) and reads the hit back; without a hit it is unchanged.
struct RayCastInfo {
    Body* body = nullptr;
    Shape* shape = nullptr;
    Vector2 point;
    Vector2 normal;
    float fraction = 1.0f;

    void Copy(const RayCastInfo& other) { *this = other; }
};

}  // namespace physics
