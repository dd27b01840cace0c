#include "physics/AABB.h"

#include "physics/Constants.h"

namespace physics {

void AABB::Set(const Vector2* points, int numPoints) {
    min = max = points[0];
    for (int i = 1; i < numPoints; ++i) Union(points[i]);
}

void AABB::Union(const Vector2* points, int numPoints) {
    for (int i = 0; i < numPoints; ++i) Union(points[i]);
}

float AABB::UnionVolume(const AABB& other) const {
    Vector2 lo = Min(min, other.min);
    Vector2 hi = Max(max, other.max);
    return (hi.x - lo.x) * (hi.y - lo.y);
}

bool AABB::Contain(const Vector2& point) const { return Contain(AABB(point)); }

}  // namespace physics
