#pragma once

#include "physics/Constants.h"
#include "physics/Vector2.h"

namespace physics {

// Axis-aligned box. Every owner holds its own instance and changes it in place;
// nothing checks min <= max and a point box is valid.
class AABB {
public:
    Vector2 min;
    Vector2 max;

    AABB() = default;
    AABB(const Vector2& minPos, const Vector2& maxPos) : min(minPos), max(maxPos) {}
    explicit AABB(const Vector2& point) : min(point), max(point) {}

    void Set(const Vector2& minPos, const Vector2& maxPos) { min = minPos; max = maxPos; }
    void Set(const AABB& other) { min = other.min; max = other.max; }
    void Set(const Vector2& point) { min = point; max = point; }
    void Set(const Vector2* points, int numPoints);
    void Set(const Vector2* points, int numPoints, float radius) {
        min = points[0] - Vector2(radius, radius);
        max = points[0] + Vector2(radius, radius);
        for (int i = 1; i < numPoints; ++i) Union(points[i], radius);
    }

    void Union(const Vector2& point) {
        max = Max(max, point);
        min = Min(min, point);
    }
    void Union(const Vector2& point, float radius) {
        max = Max(max, point + Vector2(radius, radius));
        min = Min(min, point - Vector2(radius, radius));
    }
    void Union(const Vector2* points, int numPoints);
    void Union(const Vector2* points, int numPoints, float radius) {
        for (int i = 0; i < numPoints; ++i) Union(points[i], radius);
    }
    void Union(const AABB& other) {
        min = Min(min, other.min);
        max = Max(max, other.max);
    }
    // Either argument may be this box.
    void Combine(const AABB& other1, const AABB& other2) {
        Vector2 lo = Min(other1.min, other2.min);
        Vector2 hi = Max(other1.max, other2.max);
        min = lo;
        max = hi;
    }

    void Translate(const Vector2& translation) { min += translation; max += translation; }
    void ExpandDirection(const Vector2& dir) {
        if (dir.x < 0.0f) min.x += dir.x; else max.x += dir.x;
        if (dir.y < 0.0f) min.y += dir.y; else max.y += dir.y;
    }
    void ExpandBound(float value) {
        min.x -= value;
        min.y -= value;
        max.x += value;
        max.y += value;
    }

    Vector2 GetCenter() const { return (min + max) * 0.5f; }
    Vector2 GetExtents() const { return (max - min) * 0.5f; }
    float GetVolume() const { return (max.x - min.x) * (max.y - min.y); }
    float GetPerimeter() const { return 2.0f * ((max.x - min.x) + (max.y - min.y)); }
    float UnionVolume(const AABB& other) const;

    bool Contain(const AABB& other) const {
        constexpr float EPS = Constants::EPSILON;
        return !(other.min.x < min.x - EPS || other.max.x > max.x + EPS || other.min.y < min.y - EPS ||
                 other.max.y > max.y + EPS);
    }
    bool Contain(const Vector2& point) const;
    bool Intersect(const AABB& other) const { return Intersect(other.min, other.max); }
    bool Intersect(const Vector2& minPos, const Vector2& maxPos) const {
        constexpr float EPS = Constants::EPSILON;
        return !(maxPos.x < min.x - EPS || minPos.x > max.x + EPS || maxPos.y < min.y - EPS ||
                 minPos.y > max.y + EPS);
    }
};

}  // namespace physics
