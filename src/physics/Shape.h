#pragma once

#include <vector>

#include "physics/ArrayCacheItem.h"
#include "physics/Matrix3x3.h"
#include "physics/Vector2.h"

namespace physics {

class Body;
struct CollisionPairNode;

// A rounded convex point set attached to at most one body. Local points are either
// the shape's own store or a definition's array used without copying.
class Shape : public ArrayCacheItem {
public:
    enum class ShapeType { NONE = 0, CIRCLE = 1, POLYGON = 2, LINE = 3, BOX = 4, CAPSULE = 5 };

    // The pool hands one shape to every kind in turn: a circle's store that later has to hold a box would grow
    // mid-run, so each store starts with room for the box, the largest of the built-in kinds.
    Shape() {
        allocPoints.reserve(4);
        transformPoints.reserve(5);
        Reset();
    }
    void Reset() override;

    // Set-ups answer false, and leave the shape as it was, for point sets the engine
    // cannot handle: no points, more than 16, a zero-length edge, clockwise or not convex.
    bool Setup(const Vector2* pointArray, int n, float radiusValue);
    bool SetupCircle(const Vector2& center, float radiusValue);
    bool SetupBox(const Vector2& min, const Vector2& max, float radiusValue);
    bool SetupLine(const Vector2& p0, const Vector2& p1, bool oneWay);
    bool SetupCapsule(const Vector2& p0, const Vector2& p1, float radiusValue);
    bool SetupPoly(const Vector2* pointArray, int n, float radiusValue);

    // True for a counter-clockwise convex set of 1..16 points without collapsed edges.
    static bool IsValidPointSet(const Vector2* pointArray, int n);

    void SetOneWay(bool value);
    bool IsOneWay() const { return isOneWay; }
    void SetRadius(float value) { radius = value; }
    float GetRadius() const { return radius; }
    void SetSensor(bool value) { isSensor = value; }
    bool IsSensor() const { return isSensor; }
    void SetEnabled(bool value) { isEnabled = value; }
    bool IsEnabled() const { return isEnabled; }
    void SetParent(Shape* value) { parent = value; }
    Shape* GetParent() const { return parent; }
    void SetBody(Body* value) { body = value; }
    Body* GetBody() const { return body; }
    ShapeType GetShapeType() const { return type; }
    int GetNumPoints() const { return numPoints; }
    const Vector2* GetPoints() const { return points; }
    // World points (closed) while attached; the local points when detached.
    const Vector2* GetTransformPoints() const { return body ? transformPoints.data() : points; }

    Vector2 GetEdgeDirection(int i) const;
    Vector2 GetEdgeNormal(int i) const;
    Vector2 GetVertexNormal(int i) const;

    void RefreshTransformPoints();
    void UpdateBox(const Vector2& min, const Vector2& max);
    void UpdatePointWithOffset(const Vector2& offset);
    void UpdatePointWithOffsets(const Vector2* offsets);
    void UpdatePointWithOffsets(const Vector2* offsets, float scale);
    bool UpdatePoints(const Vector2* newPoints, int n, const Matrix3x3& transform);

    // Overlap and sweep tests on the world points. The rectangle and circle tests are
    // the coarse ones the game was tuned on: a rounded shape counts only near a
    // rectangle corner, and a polygon only when one of its points is within reach.
    bool CollideRect(const Vector2& min, const Vector2& max) const;
    bool CollideCircle(const Vector2& centre, float circleRadius) const;
    // Earliest time within t at which the moving point set touches this shape, or -1.
    float CollideMovingPoly(const Vector2* movingPoints, int n, const Vector2& velocity, float t) const;
    float CollideMovingRect(const Vector2& min, const Vector2& max, const Vector2& velocity, float t) const;

    std::vector<Vector2> transformPoints;
    std::vector<Vector2> allocPoints;
    const Vector2* points = nullptr;
    int numPoints = 0;
    Body* body = nullptr;
    bool isEnabled = true;
    bool isSensor = false;
    float radius = 0.0f;
    bool isOneWay = false;
    CollisionPairNode* ContactListRoot = nullptr;
    Shape* parent = nullptr;
    ShapeType type = ShapeType::NONE;
    // Box of the world points without the radius, kept with them by
    // RefreshTransformPoints; lets the contact test reject far pairs cheaply.
    Vector2 pointsMin;
    Vector2 pointsMax;
    // Whether those world points are a box nothing has turned: four finite corners
    // counter-clockwise from the lower left, sides exactly level and upright. The contact
    // test merges two such boxes without its general walk.
    bool uprightBox = false;

private:
    void EnsureOwnStore(int n);
    void EnsureTransformPoints(int n);
    // Makes the local points writable without touching a shared definition array.
    Vector2* WritablePoints();
};

}  // namespace physics
