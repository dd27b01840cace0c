#pragma once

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
    void Set(const Vector2* points, int numPoints, float radius);

    void Union(const Vector2& point);
    void Union(const Vector2& point, float radius);
    void Union(const Vector2* points, int numPoints);
    void Union(const Vector2* points, int numPoints, float radius);
    void Union(const AABB& other);
    void Combine(const AABB& other1, const AABB& other2);

    void Translate(const Vector2& translation) { min += translation; max += translation; }
    void ExpandDirection(const Vector2& dir);
    void ExpandBound(float value);

    Vector2 GetCenter() const { return (min + max) * 0.5f; }
    Vector2 GetExtents() const { return (max - min) * 0.5f; }
    float GetVolume() const { return (max.x - min.x) * (max.y - min.y); }
    float GetPerimeter() const { return 2.0f * ((max.x - min.x) + (max.y - min.y)); }
    float UnionVolume(const AABB& other) const;

    bool Contain(const AABB& other) const;
    bool Contain(const Vector2& point) const;
    bool Intersect(const AABB& other) const { return Intersect(other.min, other.max); }
    bool Intersect(const Vector2& minPos, const Vector2& maxPos) const;
};

}  // namespace physics
