#pragma once

#include <cmath>

#include "physics/Constants.h"
#include "physics/Vector2.h"

namespace physics {

class DebugDraw;
struct DebugColor;

// Geometry toolbox over convex point sets. Point arrays are "closed": n points
// followed by a copy of point 0 at index n, counter-clockwise.
class Utility {
public:
    static constexpr int POLY_TEMP_SIZE = Constants::MAX_NUM_POLYGON_POINT + 1;
    static constexpr int POLY_MD_SIZE = 2 * Constants::MAX_NUM_POLYGON_POINT + 1;

    // Shared scratch: the moving-rectangle polygon and the Minkowski difference.
    // Single-threaded use only; callers that write them are not reentrant.
    static Vector2 polyTemp[POLY_TEMP_SIZE];
    static Vector2 polyMD[POLY_MD_SIZE];

    static Vector2 GetPolygonEdgeVector(const Vector2* points, int n, int i);
    static Vector2 GetPolygonEdgeDirection(const Vector2* points, int n, int i);
    static Vector2 GetPolygonEdgeNormal(const Vector2* points, int n, int i);
    static Vector2 GetPolygonVertexNormal(const Vector2* points, int n, int i);

    static void GetProjectionPolygon(const Vector2& axis, const Vector2* points, int n, float& outMin, float& outMax);
    static void GetProjectionBox(const Vector2& axis, const Vector2& boxMin, const Vector2& boxMax, float& outMin,
                                 float& outMax);
    static float GetRelativePositionOnLine(const Vector2& p, const Vector2& p0, const Vector2& p1);

    // Lowest projection of the set onto direction; (id1, id2) names the vertex
    // (equal) or edge (different) where it is reached.
    static float GetSupportingPointIndex(const Vector2* points, int n, const Vector2& direction, int& id1, int& id2);

    // A - B as a closed counter-clockwise array; result needs nA + nB + 1 entries.
    static int GetMinkowskiDifference(const Vector2* a, int nA, const Vector2* b, int nB, Vector2* result);

    static bool FindNextVisiblePolygonEdge(const Vector2* points, int n, const Vector2& p, int& edgeIndex, int step);
    static Vector2 GetClosestPointOnPolygon(const Vector2* points, int n, const Vector2& p, int& edgeIndex);
    static Vector2 GetClosestPointOnPolygonCache(const Vector2* points, int n, const Vector2& p, int& edgeIndex,
                                                 int step);

    static bool RayCastPolygon(const Vector2* points, int n, float radius, const Vector2& p0, const Vector2& p1,
                               float& outFraction, Vector2& outNormal);

    // The closed array's n edges as blue lines; the colour and radius are taken but not used.
    static void DrawPolygon(DebugDraw& sink, const Vector2* points, int n, const DebugColor& color, float radius);

    template <typename T>
    static void RotateLeft(T* array, int count, int places) { Rotate(array, count, count > 0 ? places % count : 0); }
    template <typename T>
    static void RotateRight(T* array, int count, int places) {
        if (count <= 0) return;
        int p = places % count;
        Rotate(array, count, p == 0 ? 0 : count - p);
    }

private:
    // Left rotation by cycles: each entry is copied once, one saved value per cycle.
    template <typename T>
    static void Rotate(T* array, int count, int p) {
        if (p <= 0 || count <= 1) return;
        int cycles = Gcd(count, p);
        for (int start = 0; start < cycles; ++start) {
            T saved = array[start];
            int i = start;
            for (;;) {
                int from = i + p;
                if (from >= count) from -= count;
                if (from == start) break;
                array[i] = array[from];
                i = from;
            }
            array[i] = saved;
        }
    }
    static int Gcd(int a, int b) {
        while (b != 0) { int t = a % b; a = b; b = t; }
        return a;
    }
};

// The small operations every contact test runs, inline.

inline Vector2 Utility::GetPolygonEdgeVector(const Vector2* points, int, int i) { return points[i + 1] - points[i]; }

inline Vector2 Utility::GetPolygonEdgeDirection(const Vector2* points, int n, int i) {
    return GetPolygonEdgeVector(points, n, i).Normalized();
}

inline Vector2 Utility::GetPolygonEdgeNormal(const Vector2* points, int n, int i) {
    Vector2 e = GetPolygonEdgeVector(points, n, i);
    return Vector2(e.y, -e.x).Normalized();
}

inline float Utility::GetSupportingPointIndex(const Vector2* points, int n, const Vector2& direction, int& id1, int& id2) {
    float lowest = Dot(points[0], direction);
    id1 = id2 = 0;
    for (int j = 1; j < n; ++j) {
        float v = Dot(points[j], direction);
        if (v < lowest - Constants::EPSILON) {
            lowest = v;
            id1 = id2 = j;
        } else if (v < lowest + Constants::EPSILON) {
            id2 = j;
        }
    }
    // A tie between the last point and point 0 wraps round: it is the closing edge,
    // and a two-point set orients its edge so that the outward normal faces -direction.
    if (id1 == 0 && id2 == n - 1 && n > 1) {
        if (n >= 3) {
            id1 = n - 1;
            id2 = 0;
        } else {
            Vector2 e = points[1] - points[0];
            if (direction.x * e.y - direction.y * e.x > 0.0f) {
                id1 = 1;
                id2 = 0;
            }
        }
    }
    return lowest;
}

inline int Utility::GetMinkowskiDifference(const Vector2* a, int nA, const Vector2* b, int nB, Vector2* result) {
    if (nB == 1) {
        for (int j = 0; j <= nA; ++j) result[j] = a[j] - b[0];
        return nA;
    }
    if (nA == 1) {
        for (int j = 0; j <= nB; ++j) result[j] = a[0] - b[j];
        return nB;
    }

    // Start at the lowest point of the difference: A's lowest, B's highest.
    int startA = 0;
    for (int i = 1; i < nA; ++i) {
        if (a[i].y < a[startA].y || (a[i].y == a[startA].y && a[i].x < a[startA].x)) startA = i;
    }
    int startB = 0;
    for (int i = 1; i < nB; ++i) {
        if (b[i].y > b[startB].y || (b[i].y == b[startB].y && b[i].x > b[startB].x)) startB = i;
    }
    result[0] = a[startA] - b[startB];

    // Merge the edges of A and of -B by angle; parallel edges alternate so that
    // equal boxes give the same point order every time.
    enum { NONE, FROM_A, FROM_B } last = NONE;
    int ia = startA;
    int ib = startB;
    bool doneA = false;
    bool doneB = false;
    const int count = nA + nB;
    for (int k = 1; k < count; ++k) {
        bool takeA;
        if (doneA) {
            takeA = false;
        } else if (doneB) {
            takeA = true;
        } else {
            Vector2 eA = a[ia + 1] - a[ia];
            Vector2 eB = b[ib] - b[ib + 1];
            float c = eA.x * eB.y - eA.y * eB.x;
            if (std::fabs(c) < Constants::EPSILON && last != NONE) {
                takeA = last == FROM_B;
            } else {
                takeA = c > 0.0f;
            }
        }
        if (takeA) {
            result[k] = result[k - 1] + (a[ia + 1] - a[ia]);
            ia = ia + 1 < nA ? ia + 1 : 0;
            doneA = ia == startA;
            last = FROM_A;
        } else {
            result[k] = result[k - 1] + (b[ib] - b[ib + 1]);
            ib = ib + 1 < nB ? ib + 1 : 0;
            doneB = ib == startB;
            last = FROM_B;
        }
    }
    result[count] = result[0];
    return count;
}

}  // namespace physics
