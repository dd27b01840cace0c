#pragma once

#include "physics/Constants.h"
#include "physics/Vector2.h"

namespace physics {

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

}  // namespace physics
