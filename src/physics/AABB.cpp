#include "physics/AABB.h"

#include "physics/Constants.h"

namespace physics {

namespace {
constexpr float EPS = Constants::EPSILON;
}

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

void AABB::Combine(const AABB& other1, const AABB& other2) {
    // Either argument may be this box, so compute before writing.
    Vector2 lo = Min(other1.min, other2.min);
    Vector2 hi = Max(other1.max, other2.max);
    min = lo;
    max = hi;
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

bool AABB::Contain(const AABB& other) const {
    return !(other.min.x < min.x - EPS || other.max.x > max.x + EPS || other.min.y < min.y - EPS ||
             other.max.y > max.y + EPS);
}

bool AABB::Contain(const Vector2& point) const { return Contain(AABB(point)); }

bool AABB::Intersect(const Vector2& minPos, const Vector2& maxPos) const {
    return !(maxPos.x < min.x - EPS || minPos.x > max.x + EPS || maxPos.y < min.y - EPS || minPos.y > max.y + EPS);
}

}  // namespace physics
