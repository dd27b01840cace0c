/*
 * Turns local points into a rounded convex shape and answers overlap and sweep questions about it.
 * A set-up call checks its input and passes through Setup; RefreshTransformPoints then carries the
 * local points into world space, where the normals and collision tests read them. A change to the
 * local points, the body or its transform therefore needs another refresh before those queries.
 * Local points may sit in a definition's array, so offset edits first go through WritablePoints.
 * The moving tests also write the scratch arrays in Utility.
 */
#include "physics/Shape.h"

#include <cmath>

#include "physics/Body.h"
#include "physics/Constants.h"
#include "physics/Utility.h"

namespace physics {

namespace {
constexpr float EPS = Constants::EPSILON;
constexpr float TWO_PI = 6.28318530718f;
}  // namespace

// Drops the links a pooled shape may still hold but keeps both vectors and their capacity; body,
// radius and flags are renewed by Setup.
void Shape::Reset() {
    points = nullptr;
    ContactListRoot = nullptr;
    parent = nullptr;
}

bool Shape::IsValidPointSet(const Vector2* p, int n) {
    if (!p || n < 1 || n > Constants::MAX_NUM_POLYGON_POINT) return false;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if ((p[j] - p[i]).Length() < EPS) return false;
        }
    }
    if (n < 3) return true;
    // Counter-clockwise and convex: every turn is to the left (straight is allowed)
    // and the turns add up to one full revolution, which rules out star shapes.
    float turning = 0.0f;
    // A square makes four quarter turns, 6.283 in all, and passes; a five-pointed star also turns
    // left at each corner but adds up to 12.566.
    for (int i = 0; i < n; ++i) {
        Vector2 e0 = (p[(i + 1) % n] - p[i]).Normalized();
        Vector2 e1 = (p[(i + 2) % n] - p[(i + 1) % n]).Normalized();
        float c = Cross(e0, e1);
        if (c < -EPS) return false;
        turning += std::atan2(c, Dot(e0, e1));
    }
    return std::fabs(turning - TWO_PI) < 0.001f;
}

// The array is kept by pointer, so it must outlive its use here. The body is cleared, so attaching
// comes after set-up, and the type is left to the caller.
bool Shape::Setup(const Vector2* pointArray, int n, float radiusValue) {
    if (!pointArray || n < 1 || n > Constants::MAX_NUM_POLYGON_POINT) return false;
    radius = radiusValue;
    points = pointArray;
    numPoints = n;
    EnsureTransformPoints(n);
    body = nullptr;
    isOneWay = false;
    isEnabled = true;
    isSensor = false;
    return true;
}

// Only grows, so numPoints, not the vector's size, is the count to loop by. Growing may move the
// storage, so callers set points from data() afterwards.
void Shape::EnsureOwnStore(int n) {
    if (static_cast<int>(allocPoints.size()) < n) allocPoints.resize(n);
}

void Shape::EnsureTransformPoints(int n) {
    if (static_cast<int>(transformPoints.size()) < n + 1) transformPoints.resize(n + 1);
}

bool Shape::SetupCircle(const Vector2& center, float radiusValue) {
    type = ShapeType::CIRCLE;
    EnsureOwnStore(1);
    allocPoints[0] = center;
    return Setup(allocPoints.data(), 1, radiusValue);
}

// The size tests are negated so that NaN is refused too, and they come before the first write, so
// a refused shape keeps its state.
bool Shape::SetupBox(const Vector2& min, const Vector2& max, float radiusValue) {
    // An inverted or flat box would be clockwise or have a collapsed edge.
    if (!(max.x - min.x >= EPS) || !(max.y - min.y >= EPS)) return false;
    type = ShapeType::BOX;
    EnsureOwnStore(4);
    allocPoints[0] = {min.x, min.y};
    allocPoints[1] = {max.x, min.y};
    allocPoints[2] = {max.x, max.y};
    allocPoints[3] = {min.x, max.y};
    return Setup(allocPoints.data(), 4, radiusValue);
}

bool Shape::SetupLine(const Vector2& p0, const Vector2& p1, bool oneWay) {
    if (!((p1 - p0).Length() >= EPS)) return false;
    type = ShapeType::LINE;
    EnsureOwnStore(2);
    allocPoints[0] = p0;
    allocPoints[1] = p1;
    // Setup clears the one-way flag, and SetOneWay reads the point count and radius it stores, so
    // this order matters.
    Setup(allocPoints.data(), 2, 0.0f);
    SetOneWay(oneWay);
    return true;
}

bool Shape::SetupCapsule(const Vector2& p0, const Vector2& p1, float radiusValue) {
    if (!((p1 - p0).Length() >= EPS)) return false;
    type = ShapeType::CAPSULE;
    EnsureOwnStore(2);
    allocPoints[0] = p0;
    allocPoints[1] = p1;
    return Setup(allocPoints.data(), 2, radiusValue);
}

bool Shape::SetupPoly(const Vector2* pointArray, int n, float radiusValue) {
    if (!IsValidPointSet(pointArray, n)) return false;
    type = ShapeType::POLYGON;
    return Setup(pointArray, n, radiusValue);
}

// Ignored, whatever the value, unless the shape has two points and practically no radius.
void Shape::SetOneWay(bool value) {
    if (numPoints == 2 && radius < EPS) isOneWay = value;
}

Vector2 Shape::GetEdgeDirection(int i) const {
    return Utility::GetPolygonEdgeDirection(transformPoints.data(), numPoints, i);
}

Vector2 Shape::GetEdgeNormal(int i) const {
    return Utility::GetPolygonEdgeNormal(transformPoints.data(), numPoints, i);
}

Vector2 Shape::GetVertexNormal(int i) const {
    return Utility::GetPolygonVertexNormal(transformPoints.data(), numPoints, i);
}

namespace {
inline bool IsFinite(const Vector2& v) { return std::isfinite(v.x) & std::isfinite(v.y); }
}  // namespace

void Shape::RefreshTransformPoints() {
    const int n = numPoints;
    if (static_cast<int>(transformPoints.size()) < n + 1) transformPoints.resize(n + 1);
    // Worked on locals: stores through the point array could otherwise be this shape's own
    // fields, and the compiler would reload them after every one.
    Vector2* out = transformPoints.data();
    const Vector2* in = points;
    if (body) {
        const Matrix3x3 m = body->transformation;
        // With a bottom row of (0, 0, 1) a finite point's weight is exactly 1 and dividing by
        // it changes nothing: the affine product gives the same bits without the division.
        const bool affine = m.m20 == 0.0f && m.m21 == 0.0f && m.m22 == 1.0f;
        for (int i = 0; i < n; ++i) {
            const Vector2 v = in[i];
            // An infinite coordinate times the bottom row's 0 gives NaN, so a non-finite point
            // takes the full product to keep the same result.
            out[i] = affine && IsFinite(v) ? m.MultiplyPoint2x3(v) : m.MultiplyPoint(v);
        }
    } else {
        for (int i = 0; i < n; ++i) out[i] = in[i];
    }
    // Closes the outline: edge code reads point i + 1 without wrapping, up to this entry.
    out[n] = out[0];
    Vector2 lo = out[0];
    Vector2 hi = out[0];
    for (int i = 1; i < n; ++i) {
        lo = Min(lo, out[i]);
        hi = Max(hi, out[i]);
    }
    pointsMin = lo;
    pointsMax = hi;
    // Plain & rather than &&: every term is cheap, and branches on them cost more.
    uprightBox = n == 4 && ((out[0].y == out[1].y) & (out[1].x == out[2].x) & (out[2].y == out[3].y) &
                            (out[3].x == out[0].x) & (out[0].x < out[1].x) & (out[1].y < out[2].y) &
                            IsFinite(out[0]) & IsFinite(out[2]));
}

// Radius, body and flags stay as they are. The corners are not checked: min must lie below max on
// both axes to keep them counter-clockwise.
void Shape::UpdateBox(const Vector2& min, const Vector2& max) {
    EnsureOwnStore(4);
    allocPoints[0] = {min.x, min.y};
    allocPoints[1] = {max.x, min.y};
    allocPoints[2] = {max.x, max.y};
    allocPoints[3] = {min.x, max.y};
    points = allocPoints.data();
    numPoints = 4;
    EnsureTransformPoints(4);
}

Vector2* Shape::WritablePoints() {
    if (points == allocPoints.data()) return allocPoints.data();
    // The local points are a shared definition array: copy them into the own store.
    const Vector2* shared = points;
    EnsureOwnStore(numPoints);
    for (int i = 0; i < numPoints; ++i) allocPoints[i] = shared[i];
    points = allocPoints.data();
    return allocPoints.data();
}

void Shape::UpdatePointWithOffset(const Vector2& offset) {
    Vector2* p = WritablePoints();
    for (int i = 0; i < numPoints; ++i) p[i] += offset;
}

void Shape::UpdatePointWithOffsets(const Vector2* offsets) {
    Vector2* p = WritablePoints();
    for (int i = 0; i < numPoints; ++i) p[i] += offsets[i];
}

void Shape::UpdatePointWithOffsets(const Vector2* offsets, float scale) {
    Vector2* p = WritablePoints();
    for (int i = 0; i < numPoints; ++i) p[i] += offsets[i] * scale;
}

// Bakes the transform into the local points. Only pointer and count are checked; convexity and
// point order are the caller's to keep.
bool Shape::UpdatePoints(const Vector2* newPoints, int n, const Matrix3x3& transform) {
    if (!newPoints || n < 1 || n > Constants::MAX_NUM_POLYGON_POINT) return false;
    EnsureOwnStore(n);
    for (int i = 0; i < n; ++i) allocPoints[i] = transform.MultiplyPoint(newPoints[i]);
    points = allocPoints.data();
    numPoints = n;
    EnsureTransformPoints(n);
    return true;
}

// Separating axis test: on each edge normal, then on y and x, the projections must come within the
// radius, or the two are apart. Without a radius, passing them all means overlap.
bool Shape::CollideRect(const Vector2& min, const Vector2& max) const {
    const Vector2* p = transformPoints.data();
    const float r = radius;
    float smin, smax, rmin, rmax;
    for (int i = 0; i < numPoints; ++i) {
        Vector2 axis = Utility::GetPolygonEdgeNormal(p, numPoints, i);
        Utility::GetProjectionPolygon(axis, p, numPoints, smin, smax);
        Utility::GetProjectionBox(axis, min, max, rmin, rmax);
        if (rmax < smin - r - EPS || smax < rmin - r - EPS) return false;
    }
    Utility::GetProjectionPolygon(Vector2(0.0f, 1.0f), p, numPoints, smin, smax);
    if (max.y < smin - r - EPS || smax < min.y - r - EPS) return false;
    Utility::GetProjectionPolygon(Vector2(1.0f, 0.0f), p, numPoints, smin, smax);
    if (max.x < smin - r - EPS || smax < min.x - r - EPS) return false;
    if (r <= EPS) return true;

    Vector2 centre = (min + max) * 0.5f;
    for (int i = 0; i < numPoints; ++i) {
        // The corner is the one on the point's side of the centre. For a rectangle from (0, 0) to
        // (10, 10), point (12, 3) gets corner (10, 0), 3.61 away, and counts only if the radius
        // reaches that far.
        Vector2 corner(p[i].x < centre.x ? min.x : max.x, p[i].y < centre.y ? min.y : max.y);
        if ((p[i] - corner).Length() < r + EPS) return true;
    }
    return false;
}

// On an axis the circle is its centre widened by both radii; one separated axis settles the answer
// before point distances are measured.
bool Shape::CollideCircle(const Vector2& centre, float circleRadius) const {
    const Vector2* p = transformPoints.data();
    const float reach = circleRadius + radius + EPS;
    float smin, smax;
    for (int i = 0; i < numPoints; ++i) {
        Vector2 axis = Utility::GetPolygonEdgeNormal(p, numPoints, i);
        Utility::GetProjectionPolygon(axis, p, numPoints, smin, smax);
        float c = Dot(axis, centre);
        if (c < smin - circleRadius - radius - EPS || smax < c - circleRadius - radius - EPS) return false;
    }
    for (int i = 0; i < numPoints; ++i) {
        if ((p[i] - centre).Length() < reach) return true;
    }
    return false;
}

// Moving by v makes contact when v lies in this shape minus the moving one, so a ray from the
// origin is cast at that difference. With this shape spanning x 10 to 12, the mover 0 to 2, speed
// 4 and t 5, the difference starts at 8, the ray is 20 long, and 0.4 * 5 gives time 2. The moving
// points must be closed and at most MAX_NUM_POLYGON_POINT, to fit polyMD.
float Shape::CollideMovingPoly(const Vector2* movingPoints, int n, const Vector2& velocity, float t) const {
    int count = Utility::GetMinkowskiDifference(transformPoints.data(), numPoints, movingPoints, n, Utility::polyMD);
    float fraction;
    Vector2 normal;
    if (Utility::RayCastPolygon(Utility::polyMD, count, radius, Vector2(), velocity * t, fraction, normal)) {
        return fraction * t;
    }
    return -1.0f;
}

float Shape::CollideMovingRect(const Vector2& min, const Vector2& max, const Vector2& velocity, float t) const {
    // A different scratch array from polyMD, since these corners are read while the difference is
    // being written.
    Vector2* rect = Utility::polyTemp;
    rect[0] = {min.x, min.y};
    rect[1] = {max.x, min.y};
    rect[2] = {max.x, max.y};
    rect[3] = {min.x, max.y};
    rect[4] = rect[0];
    return CollideMovingPoly(rect, 4, velocity, t);
}

}  // namespace physics
