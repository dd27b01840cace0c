/*
 * Measures convex point sets: outward normals, projections onto an axis, closest points and ray
 * casts. The closest-point search finds an edge facing the point, then lets WalkEdge step along
 * the outline until the point projects inside an edge or the walk would turn back. RayCastPolygon
 * repeats that search as it advances and carries the edge index between passes, so each search
 * starts near the last answer. Edges run from point i to i + 1, which needs the closing copy of
 * point 0.
 */
#include "physics/Utility.h"

#include <cmath>

namespace physics {

namespace {
constexpr float EPS = Constants::EPSILON;

inline int Next(int i, int n) { return i + 1 < n ? i + 1 : 0; }
inline int Prev(int i, int n) { return i > 0 ? i - 1 : n - 1; }
}  // namespace

Vector2 Utility::polyTemp[Utility::POLY_TEMP_SIZE];
Vector2 Utility::polyMD[Utility::POLY_MD_SIZE];

// With two points the result runs along the segment, away from the other end. Otherwise the
// directions from both neighbours are added: corner (1, 1) of a unit square gets (1, 0) + (0, 1),
// normalized.
Vector2 Utility::GetPolygonVertexNormal(const Vector2* points, int n, int i) {
    if (n == 2) {
        return (points[i] - points[1 - i]).Normalized();
    }
    const Vector2& prev = points[i == 0 ? n - 1 : i - 1];
    Vector2 bisector = (points[i] - points[i + 1]).Normalized() + (points[i] - prev).Normalized();
    // A vertex in the middle of a straight side (two equal aligned boxes give such
    // points in their difference) has no bisector: its outward normal is the side's.
    if (bisector.Length() < EPS) return GetPolygonEdgeNormal(points, n, i);
    return bisector.Normalized();
}

void Utility::GetProjectionPolygon(const Vector2& axis, const Vector2* points, int n, float& outMin, float& outMax) {
    float lo = Dot(axis, points[0]);
    float hi = lo;
    for (int i = 1; i < n; ++i) {
        float v = Dot(axis, points[i]);
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    outMin = lo;
    outMax = hi;
}

// Picks the extreme corners by the signs of the axis instead of projecting all four: for axis (0,
// -1) and y from 0 to 3 the range is -3 to 0.
void Utility::GetProjectionBox(const Vector2& axis, const Vector2& boxMin, const Vector2& boxMax, float& outMin,
                               float& outMax) {
    outMin = axis.x * (axis.x >= 0.0f ? boxMin.x : boxMax.x) + axis.y * (axis.y >= 0.0f ? boxMin.y : boxMax.y);
    outMax = axis.x * (axis.x >= 0.0f ? boxMax.x : boxMin.x) + axis.y * (axis.y >= 0.0f ? boxMax.y : boxMin.y);
}

float Utility::GetRelativePositionOnLine(const Vector2& p, const Vector2& p0, const Vector2& p1) {
    Vector2 line = p1 - p0;
    return Dot(p - p0, line) / Dot(line, line);
}

bool Utility::FindNextVisiblePolygonEdge(const Vector2* points, int n, const Vector2& p, int& edgeIndex, int step) {
    int start = edgeIndex;
    int i = start;
    do {
        // On a counter-clockwise outline, a point outside an edge lies to its right; one on its
        // line counts too. If no edge qualifies the point is inside, and edgeIndex keeps its
        // value.
        if (Cross(points[i + 1] - points[i], p - points[i]) <= 0.0f) {
            edgeIndex = i;
            return true;
        }
        i = step == 1 ? Next(i, n) : Prev(i, n);
    } while (i != start);
    return false;
}

namespace {
// One step of the closest-point walk on the current edge. Returns true with the
// answer, or false with the direction to go on in.
enum class WalkStep { ANSWER, BACKWARD, FORWARD };

inline WalkStep WalkEdge(const Vector2* points, int edge, const Vector2& p, int dir, Vector2& answer) {
    const Vector2& a = points[edge];
    const Vector2& b = points[edge + 1];
    Vector2 e = b - a;
    // Not yet divided by the length: on an edge of length 4, a point 3 along gives t = 12 against
    // ee = 16, hence 0.75.
    float t = Dot(p - a, e);
    float ee = Dot(e, e);
    if (t < 0.0f) {
        // The walk came forward because the point was past the previous edge's end; now it lies
        // before this start, so the shared vertex is closest. Stepping back would loop.
        if (dir == 1) { answer = a; return WalkStep::ANSWER; }
        return WalkStep::BACKWARD;
    }
    if (t > ee) {
        if (dir == -1) { answer = b; return WalkStep::ANSWER; }
        return WalkStep::FORWARD;
    }
    // A zero-length edge has no interior; its start is the answer (no 0/0).
    answer = ee > 0.0f ? a + e * (t / ee) : a;
    return WalkStep::ANSWER;
}
}  // namespace

Vector2 Utility::GetClosestPointOnPolygon(const Vector2* points, int n, const Vector2& p, int& edgeIndex) {
    edgeIndex = 0;
    if (n == 1) return points[0];
    int first = -1;
    for (int i = 0; i < n; ++i) {
        if (Cross(points[i + 1] - points[i], p - points[i]) <= 0.0f) {
            first = i;
            break;
        }
    }
    if (first < 0) return p;
    edgeIndex = first;
    int dir = 0;
    Vector2 answer;
    // At most n steps; a walk that settles nowhere returns p, which the ray cast reads as distance
    // 0 and so as contact.
    for (int steps = 0; steps < n; ++steps) {
        WalkStep s = WalkEdge(points, edgeIndex, p, dir, answer);
        if (s == WalkStep::ANSWER) return answer;
        if (s == WalkStep::BACKWARD) {
            edgeIndex = Prev(edgeIndex, n);
            dir = -1;
        } else {
            edgeIndex = Next(edgeIndex, n);
            dir = 1;
        }
    }
    return p;
}

Vector2 Utility::GetClosestPointOnPolygonCache(const Vector2* points, int n, const Vector2& p, int& edgeIndex,
                                               int step) {
    if (n == 1) return points[0];
    if (!FindNextVisiblePolygonEdge(points, n, p, edgeIndex, step)) return p;
    int dir = step == 1 ? 1 : -1;
    Vector2 answer;
    for (int steps = 0; steps < n; ++steps) {
        WalkStep s = WalkEdge(points, edgeIndex, p, dir, answer);
        if (s == WalkStep::ANSWER) return answer;
        edgeIndex = s == WalkStep::BACKWARD ? Prev(edgeIndex, n) : Next(edgeIndex, n);
    }
    return p;
}

bool Utility::RayCastPolygon(const Vector2* points, int n, float radius, const Vector2& p0, const Vector2& p1,
                             float& outFraction, Vector2& outNormal) {
    outFraction = 0.0f;
    outNormal = Vector2(0.0f, 0.0f);

    // A set with a collapsed edge is cast against as its first point.
    if (n > 1) {
        for (int i = 0; i < n; ++i) {
            if ((points[i + 1] - points[i]).Length() < EPS) {
                n = 1;
                break;
            }
        }
    }

    Vector2 r = p1 - p0;
    int edge = 0;
    Vector2 c = GetClosestPointOnPolygon(points, n, p0, edge);
    Vector2 d = p0 - c;
    float dist = d.Length();
    // Tested before the ray's length, so a start already in contact is a hit with fraction 0 and a
    // zero normal, even for a zero-length ray.
    if (dist < EPS + radius) return true;
    if (r.Length() < EPS) return false;

    Vector2 m = d / dist;
    int side = (m.x * r.y - m.y * r.x > 0.0f) ? 1 : -1;
    for (int pass = 0; pass < 20; ++pass) {
        outNormal = m;
        float v = Dot(m, r);
        // Written as negated tests so that a NaN from degenerate input ends the cast.
        if (!(v <= -EPS)) return false;
        // Advances by the gap over the closing speed, which cannot overshoot a convex set:
        // distance 5, radius 1 and a head-on ray of length 10 add 0.4.
        outFraction += (dist - radius) / (-v);
        if (!(outFraction <= 1.0f)) return false;
        Vector2 q = p0 + r * outFraction;
        c = GetClosestPointOnPolygonCache(points, n, q, edge, side);
        d = q - c;
        dist = d.Length();
        if (dist < EPS + radius) return true;
        m = d / dist;
    }
    // A ray still approaching after 20 passes counts as a hit, with the last fraction and normal.
    return true;
}

}  // namespace physics
