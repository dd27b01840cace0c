#include "physics/AABB.h"

#include "physics/Constants.h"

namespace physics {

void AABB::Set(const Vector2* points, int numPoints) {
    min = max = points[0];
    for (int i = 1; i < numPoints; ++i) Union(points[i]);
}

void AABB::Set(const Vector2* points, int numPoints, float radius) {
    min = points[0] - Vector2(radius, radius);
    max = points[0] + Vector2(radius, radius);
    for (int i = 1; i < numPoints; ++i) Union(points[i], radius);
}

void AABB::Union(const Vector2& point) {
    max = Max(max, point);
    min = Min(min, point);
}

void AABB::Union(const Vector2& point, float radius) {
    max = Max(max, point + Vector2(radius, radius));
    min = Min(min, point - Vector2(radius, radius));
}

void AABB::Union(const Vector2* points, int numPoints) {
    for (int i = 0; i < numPoints; ++i) Union(points[i]);
}

void AABB::Union(const Vector2* points, int numPoints, float radius) {
    for (int i = 0; i < numPoints; ++i) Union(points[i], radius);
}

void AABB::Union(const AABB& other) {
    min = Min(min, other.min);
    max = Max(max, other.max);
}

void AABB::ExpandDirection(const Vector2& dir) {
    if (dir.x < 0.0f) min.x += dir.x; else max.x += dir.x;
    if (dir.y < 0.0f) min.y += dir.y; else max.y += dir.y;
}

void AABB::ExpandBound(float value) {
    min.x -= value;
    min.y -= value;
    max.x += value;
    max.y += value;
}

float AABB::UnionVolume(const AABB& other) const {
    Vector2 lo = Min(min, other.min);
    Vector2 hi = Max(max, other.max);
    return (hi.x - lo.x) * (hi.y - lo.y);
}

bool AABB::Contain(const Vector2& point) const { return Contain(AABB(point)); }

}  // namespace physics
