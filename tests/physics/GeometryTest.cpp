/*
 * Checks the geometry routines of Utility in two ways: seeded random shapes are compared with the
 * slow reference geometry or with a closed-form intersection, and small hand-worked cases are
 * compared with known answers. Every polygon handed to Utility is stored closed, with a copy of
 * its first point after the last, while the count passed along leaves that copy out. The random
 * tests each seed their own generator, so a round number printed by a failure can be found again
 * with the same build. Rounds whose answer hangs on rounding are left out of the yes-or-no
 * comparisons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "GeometryOracle.h"
#include "physics/Constants.h"
#include "physics/Utility.h"

using physics::Constants;
using physics::Utility;
using physics::Vector2;

namespace {

// Compares each coordinate on its own, not the distance. A NaN coordinate makes the comparison
// false, so it can never pass as a match.
bool Near(const Vector2& a, const Vector2& b, float tol) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; }

TEST(MinkowskiDifference, MatchesHullOfAllPointDifferences) {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> count(1, 16);
    std::uniform_real_distribution<float> pos(-3.0f, 3.0f);
    // Room for the largest case: 16 + 16 merged points plus the closing copy.
    Vector2 md[33];
    for (int round = 0; round < 400; ++round) {
        auto a = oracle::RandomConvex(rng, count(rng), {pos(rng), pos(rng)}, 1.5f);
        auto b = oracle::RandomConvex(rng, count(rng), {pos(rng), pos(rng)}, 1.5f);
        auto ca = oracle::Closed(a);
        auto cb = oracle::Closed(b);
        int n = Utility::GetMinkowskiDifference(ca.data(), int(a.size()), cb.data(), int(b.size()), md);
        // Each set gives one point per edge, so 5 and 3 points merge into 8. A single point has no
        // edge to give: 4 and 1 make 4, and 1 and 1 make 1. This must hold before n is used as an
        // index below.
        ASSERT_EQ(n, int(a.size() + b.size()) - ((a.size() == 1 || b.size() == 1) ? 1 : 0)) << round;
        // The turn check below reads md[i + 1] up to md[n], so it relies on this closing copy.
        ASSERT_EQ(md[n], md[0]);

        std::vector<Vector2> diff;
        // The order of subtraction matters: b - a would give the same shape mirrored through the
        // origin.
        for (auto& p : a)
            for (auto& q : b) diff.push_back(p - q);
        auto hull = oracle::ConvexHull(diff);
        // Every hull vertex is one of the merged points, and every merged point lies on
        // the hull (collinear extras included), walking counter-clockwise.
        for (const auto& h : hull) {
            bool found = false;
            for (int i = 0; i < n && !found; ++i) found = Near(md[i], h, 1e-4f);
            EXPECT_TRUE(found) << "round " << round << " hull vertex " << h.x << "," << h.y;
        }
        // Two single points, or a point and a segment, give a hull without area. InsideConvex
        // answers false for fewer than three points, so those rounds stop at the vertex check
        // above.
        if (hull.size() >= 3) {
            for (int i = 0; i < n; ++i) {
                EXPECT_TRUE(oracle::InsideConvex(hull, md[i], 1e-4)) << round;
                // Parallel edges of a and b leave three points in a row with a cross product of 0,
                // so the bound sits slightly below zero to allow for rounding. At i = n - 1 the
                // three points are md[n - 1], the closing copy and md[1].
                EXPECT_GE(oracle::CrossD(md[i], md[i + 1], md[(i + 2) % n]), -1e-4) << round;
            }
        }
    }
}

TEST(ClosestPoint, DistanceOfRoundedSetsMatchesBruteForce) {
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> count(1, 16);
    std::uniform_real_distribution<float> pos(-2.5f, 2.5f);
    std::uniform_real_distribution<float> rad(0.0f, 0.5f);
    Vector2 md[33];
    int touching = 0;
    for (int round = 0; round < 400; ++round) {
        auto a = oracle::RandomConvex(rng, count(rng), {pos(rng), pos(rng)}, 1.0f);
        auto b = oracle::RandomConvex(rng, count(rng), {pos(rng), pos(rng)}, 1.0f);
        float ra = rad(rng), rb = rad(rng);
        auto ca = oracle::Closed(a);
        auto cb = oracle::Closed(b);
        int n = Utility::GetMinkowskiDifference(ca.data(), int(a.size()), cb.data(), int(b.size()), md);
        int edge = 0;
        Vector2 origin(0, 0);
        // The distance between two convex sets equals the distance from the origin to their
        // difference. If they overlap, the origin lies inside, comes back as its own closest point
        // and gives length 0, as SetDistance does.
        Vector2 c = Utility::GetClosestPointOnPolygon(md, n, origin, edge);
        double expected = oracle::SetDistance(a, b);
        double got = c.Length();
        EXPECT_NEAR(got, expected, 2e-4) << "round " << round << " n " << n;
        // The radii are not part of the merged polygon; the rounded sets touch when the distance
        // between their cores is at most the sum of the radii.
        double reach = ra + rb;
        // Close to the limit, rounding alone can flip the answer. With a reach of 0.5 and a
        // distance of 0.5001 the round is not judged on touching.
        if (std::fabs(expected - reach) > 2e-4) {
            EXPECT_EQ(got <= reach, expected <= reach) << round;
        }
        bool touch = got <= reach;
        touching += touch;
    }
    // The scene mix must exercise both answers.
    EXPECT_GT(touching, 40);
    EXPECT_LT(touching, 360);
}

TEST(RayCastPolygon, CircleMatchesAnalyticIntersection) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-5.0f, 5.0f);
    std::uniform_real_distribution<float> rad(0.1f, 2.0f);
    int hits = 0;
    for (int round = 0; round < 500; ++round) {
        Vector2 centre[2] = {{pos(rng), pos(rng)}, {}};
        // A circle is a one-point polygon with a radius, closed like any other set.
        centre[1] = centre[0];
        float r = rad(rng);
        Vector2 p0(pos(rng) * 2, pos(rng) * 2), p1(pos(rng) * 2, pos(rng) * 2);
        // From inside the circle the smaller root below is negative and would count as a miss,
        // while the ray cast reports a hit at once.
        if ((p0 - centre[0]).Length() <= r + 1e-3f) continue;
        // |p0 + t d - c| = r
        Vector2 d = p1 - p0, f = p0 - centre[0];
        // Coefficients of A t² + B t + C = 0, from squaring the equation above.
        double A = Dot(d, d), B = 2 * Dot(f, d), C = Dot(f, f) - double(r) * r;
        double disc = B * B - 4 * A * C;
        // The smaller root is where the ray enters. The -1 for no intersection fails the tHit >= 0
        // test that follows.
        double tHit = disc >= 0 ? (-B - std::sqrt(disc)) / (2 * A) : -1;
        bool expectHit = disc > 1e-3 && tHit >= 0 && tHit <= 1;
        float fraction;
        Vector2 normal;
        bool hit = Utility::RayCastPolygon(centre, 1, r, p0, p1, fraction, normal);
        if (std::fabs(tHit - 1) < 1e-3 || std::fabs(disc) < 1e-2) continue;  // grazing: either answer
        ASSERT_EQ(hit, expectHit) << round;
        if (hit) {
            ++hits;
            EXPECT_NEAR(fraction, tHit, 1e-3);
            Vector2 at = p0 + d * fraction;
            Vector2 expectedNormal = (at - centre[0]).Normalized();
            // The normal is the one of the last advance, taken a little before the surface.
            EXPECT_GT(Dot(normal, expectedNormal), 0.99f) << round << " " << Dot(normal, expectedNormal);
        }
    }
    // Many rounds miss or are skipped, so this makes sure the hit branch was really exercised.
    EXPECT_GT(hits, 50);
}

TEST(RayCastPolygon, BoxMatchesSlabIntersection) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-4.0f, 4.0f);
    int hits = 0;
    for (int round = 0; round < 500; ++round) {
        float x0 = pos(rng), y0 = pos(rng);
        float x1 = x0 + 0.2f + std::fabs(pos(rng)), y1 = y0 + 0.2f + std::fabs(pos(rng));
        Vector2 box[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        Vector2 p0(pos(rng) * 2, pos(rng) * 2), p1(pos(rng) * 2, pos(rng) * 2);
        // A start in or on the box would never raise tmin above 0, leaving slabNormal without a
        // face to name.
        bool startInside = p0.x >= x0 - 1e-3f && p0.x <= x1 + 1e-3f && p0.y >= y0 - 1e-3f && p0.y <= y1 + 1e-3f;
        if (startInside) continue;
        // tmin to tmax is the part of the ray inside all slabs handled so far, at first the whole
        // ray.
        double tmin = 0, tmax = 1;
        Vector2 d = p1 - p0;
        Vector2 slabNormal;
        bool miss = false;
        for (int axis = 0; axis < 2 && !miss; ++axis) {
            double o = axis ? p0.y : p0.x, dd = axis ? d.y : d.x;
            double lo = axis ? y0 : x0, hi = axis ? y1 : x1;
            // A ray parallel to this slab never crosses its faces: it is either between them all
            // the way or misses the box.
            if (std::fabs(dd) < 1e-12) {
                if (o < lo || o > hi) miss = true;
                continue;
            }
            double t1 = (lo - o) / dd, t2 = (hi - o) / dd;
            Vector2 n = axis ? Vector2(0, -1) : Vector2(-1, 0);
            // The ray enters through the high face when it runs backwards. For a slab from 0 to 1
            // and a ray from 3 to -1, t1 = 0.75 and t2 = 0.5 swap, and the normal becomes (1, 0).
            if (t1 > t2) { std::swap(t1, t2); n = -n; }
            // The ray is inside the box only after entering both slabs, so the later entry gives
            // the face that is struck.
            if (t1 > tmin) { tmin = t1; slabNormal = n; }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) miss = true;
        }
        float fraction;
        Vector2 normal;
        bool hit = Utility::RayCastPolygon(box, 4, 0.0f, p0, p1, fraction, normal);
        if (!miss && (tmax - tmin < 1e-3 || std::fabs(tmin - 1) < 1e-3)) continue;  // grazing or ends at the face
        ASSERT_EQ(hit, !miss) << round;
        if (hit) {
            ++hits;
            EXPECT_NEAR(fraction, tmin, 2e-3) << round;
            // Straight onto a face the normal is the face's; at a corner it lies between.
            EXPECT_GT(Dot(normal, slabNormal), 0.7f) << round;
        }
    }
    EXPECT_GT(hits, 50);
}

// The documented small cases, one table.
TEST(GeometryEdgeCases, Table) {
    Vector2 point[2] = {{1, 2}, {1, 2}};
    Vector2 square[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    Vector2 line[3] = {{0, 0}, {2, 0}, {0, 0}};
    Vector2 md[33];
    int id1, id2;

    // A one-point set supports as its vertex and shifts the other set.
    Utility::GetSupportingPointIndex(point, 1, {0.3f, -1}, id1, id2);
    EXPECT_EQ(id1, 0);
    EXPECT_EQ(id2, 0);
    EXPECT_EQ(Utility::GetMinkowskiDifference(square, 4, point, 1, md), 4);
    // The corner (1, 1) minus the point (1, 2).
    EXPECT_EQ(md[2], Vector2(0, -1));
    EXPECT_EQ(md[4], Vector2(-1, -2));
    int edge = 7;
    EXPECT_EQ(Utility::GetClosestPointOnPolygon(point, 1, {5, 5}, edge), point[0]);

    // A horizontal line along (0, 1): tie, returned as an edge whose normal faces down.
    Utility::GetSupportingPointIndex(line, 2, {0, 1}, id1, id2);
    EXPECT_NE(id1, id2);
    Vector2 e = line[id2] - line[id1];
    // For a counter-clockwise edge (e.y, -e.x) points outward, so the order of id1 and id2 decides
    // which side of the line is meant.
    EXPECT_LT(Vector2(e.y, -e.x).y, 0.0f);
    Utility::GetSupportingPointIndex(line, 2, {0, -1}, id1, id2);
    e = line[id2] - line[id1];
    EXPECT_GT(Vector2(e.y, -e.x).y, 0.0f);
    // A square's bottom edge, and its closing edge on the left.
    Utility::GetSupportingPointIndex(square, 4, {0, 1}, id1, id2);
    EXPECT_EQ(id1, 0);
    EXPECT_EQ(id2, 1);
    Utility::GetSupportingPointIndex(square, 4, {1, 0}, id1, id2);
    EXPECT_EQ(id1, 3);
    // The closing edge ends at index 0, not at the copy in slot 4.
    EXPECT_EQ(id2, 0);

    // Two equal squares: 8 points, every side split in two, edges alternating.
    int n = Utility::GetMinkowskiDifference(square, 4, square, 4, md);
    ASSERT_EQ(n, 8);
    const Vector2 expected[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(md[i], expected[i]) << i;
    // The vertex normal checks further down read this same md, so it must not be overwritten in
    // between.
    EXPECT_EQ(md[8], md[0]);

    // A point inside: no visible edge, the point is its own closest point.
    edge = 2;
    EXPECT_FALSE(Utility::FindNextVisiblePolygonEdge(square, 4, {0.5f, 0.5f}, edge, 1));
    EXPECT_EQ(Utility::GetClosestPointOnPolygon(square, 4, {0.5f, 0.5f}, edge), Vector2(0.5f, 0.5f));
    EXPECT_EQ(Utility::GetClosestPointOnPolygon(square, 4, {2, 0.5f}, edge), Vector2(1, 0.5f));
    // An edge is numbered by its first vertex: edge 1 runs from (1, 0) to (1, 1).
    EXPECT_EQ(edge, 1);
    EXPECT_EQ(Utility::GetClosestPointOnPolygon(square, 4, {-1, -1}, edge), Vector2(0, 0));

    float f;
    Vector2 normal;
    // Starting within radius + EPSILON: hit at once with a zero normal.
    EXPECT_TRUE(Utility::RayCastPolygon(square, 4, 0.5f, {1.5f + 0.5f * Constants::EPSILON, 0.5f}, {5, 0.5f}, f, normal));
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(normal, Vector2(0, 0));
    // Moving away, sliding along, and stopping short all miss.
    EXPECT_FALSE(Utility::RayCastPolygon(square, 4, 0.0f, {2, 0.5f}, {5, 0.5f}, f, normal));
    EXPECT_FALSE(Utility::RayCastPolygon(square, 4, 0.0f, {-1, 1.5f}, {3, 1.5f}, f, normal));
    EXPECT_FALSE(Utility::RayCastPolygon(square, 4, 0.0f, {3, 0.5f}, {1.5f, 0.5f}, f, normal));
    EXPECT_TRUE(Utility::RayCastPolygon(square, 4, 0.0f, {3, 0.5f}, {0.5f, 0.5f}, f, normal));
    // The face at x = 1 is reached after 2 of the 2.5 units travelled.
    EXPECT_NEAR(f, 0.8f, 1e-5f);
    EXPECT_EQ(normal, Vector2(1, 0));
    // A collapsed edge: the set is cast against as its first point.
    Vector2 collapsed[5] = {{0, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 0}};
    EXPECT_TRUE(Utility::RayCastPolygon(collapsed, 4, 0.25f, {0, 3}, {0, -3}, f, normal));
    // Stopping 0.25 above (0, 0) takes 2.75 of 6 units. Cast against the whole triangle, the ray
    // would already stop above (0, 1), after 1.75 units.
    EXPECT_NEAR(f, (3.0f - 0.25f) / 6.0f, 1e-5f);

    // Vertex normals: a two-point set points away along the line; a square's corner bisects.
    EXPECT_EQ(Utility::GetPolygonVertexNormal(line, 2, 0), Vector2(-1, 0));
    Vector2 corner = Utility::GetPolygonVertexNormal(square, 4, 2);
    EXPECT_NEAR(corner.x, 0.70710677f, 1e-6f);
    EXPECT_NEAR(corner.y, 0.70710677f, 1e-6f);
    // A point in the middle of a straight side takes that side's normal.
    EXPECT_EQ(Utility::GetPolygonVertexNormal(md, 8, 1), Vector2(0, -1));
    EXPECT_EQ(Utility::GetPolygonVertexNormal(md, 8, 7), Vector2(-1, 0));
    float lo, hi;
    Utility::GetProjectionBox({0.6f, -0.8f}, {0, 0}, {1, 2}, lo, hi);
    // The lowest projection comes from the box corner (0, 2), the highest from (1, 0).
    EXPECT_FLOAT_EQ(lo, -1.6f);
    EXPECT_FLOAT_EQ(hi, 0.6f);
    // Only the part along the line counts: x = 1 of 4, whatever the height of 5.
    EXPECT_FLOAT_EQ(Utility::GetRelativePositionOnLine({1, 5}, {0, 0}, {4, 0}), 0.25f);
}

TEST(GeometryEdgeCases, RotationsMoveEntriesCyclically) {
    int a[6] = {0, 1, 2, 3, 4, 5};
    Utility::RotateLeft(a, 6, 2);
    EXPECT_EQ(std::vector<int>(a, a + 6), (std::vector<int>{2, 3, 4, 5, 0, 1}));
    Utility::RotateRight(a, 6, 2);
    EXPECT_EQ(std::vector<int>(a, a + 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    Utility::RotateRight(a, 5, 1);
    // Only the first five entries take part, so the 5 at the end stays put.
    EXPECT_EQ(std::vector<int>(a, a + 6), (std::vector<int>{4, 0, 1, 2, 3, 5}));
    Utility::RotateLeft(a, 5, 0);
    EXPECT_EQ(a[0], 4);
}

// Degenerate input must end every walk rather than spin.
TEST(GeometryEdgeCases, NaNAndCollapsedInputTerminate) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Vector2 bad[5] = {{nan, 0}, {1, nan}, {1, 1}, {0, 1}, {nan, 0}};
    Vector2 flat[5] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    int edge = 0;
    // The results for bad and flat input are not checked; returning at all is the test.
    Utility::GetClosestPointOnPolygon(bad, 4, {3, 3}, edge);
    Utility::GetClosestPointOnPolygonCache(bad, 4, {3, 3}, edge, -1);
    Utility::GetClosestPointOnPolygon(flat, 4, {3, 3}, edge);
    float f;
    Vector2 normal;
    Utility::RayCastPolygon(bad, 4, 0.0f, {5, 5}, {-5, -5}, f, normal);
    Vector2 square[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    // With a NaN start the cast must also report a miss, not just return.
    EXPECT_FALSE(Utility::RayCastPolygon(square, 4, 0.0f, {nan, 5}, {0.5f, -5}, f, normal));
}

}  // namespace
