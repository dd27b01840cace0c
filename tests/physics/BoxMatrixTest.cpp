/*
 * Checks the arithmetic of the bounding box and of the 3x3 matrix that places bodies. The box
 * tests build boxes from points, grow them, and probe the small tolerance at touching edges. The
 * matrix tests settle the conventions that other code depends on: storage order, the order of
 * scale and rotation, and how points differ from vectors. They also compare TransformBound with
 * corners transformed one at a time, and fix equality, hash and text down to exact bits and
 * characters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "physics/AABB.h"
#include "physics/Matrix3x3.h"

using physics::AABB;
using physics::Vector2;

namespace {

TEST(AABB, SetsAndUnionsFromPoints) {
    Vector2 pts[3] = {{1, 2}, {-1, 0}, {3, -2}};
    AABB box;
    // One point gives a box of zero size at that point. Starting the box from the origin would
    // wrongly include (0, 0).
    box.Set(pts, 1);
    EXPECT_EQ(box.min, Vector2(1, 2));
    EXPECT_EQ(box.max, Vector2(1, 2));
    box.Set(pts, 3, 0.5f);
    EXPECT_EQ(box.min, Vector2(-1.5f, -2.5f));
    EXPECT_EQ(box.max, Vector2(3.5f, 2.5f));
    // The box is both input and output here, so Combine must not read a corner that it has already
    // overwritten with a wrong intermediate value.
    box.Combine(box, AABB({10, 10}, {11, 11}));
    EXPECT_EQ(box.max, Vector2(11, 11));
    EXPECT_EQ(box.min, Vector2(-1.5f, -2.5f));
    // The union runs from -3 to 11 in x and from -2.5 to 11 in y, so the "volume" is the area 14 *
    // 13.5. The box itself is not changed.
    EXPECT_FLOAT_EQ(box.UnionVolume(AABB({-3, 0}, {0, 1})), 14.0f * 13.5f);
}

TEST(AABB, ExpandsOnTheSideOfTheDirection) {
    AABB box({0, 0}, {1, 1});
    box.ExpandDirection({0, 0});
    EXPECT_EQ(box.min, Vector2(0, 0));
    EXPECT_EQ(box.max, Vector2(1, 1));
    // A negative component moves min and a positive one moves max, so the box covers its old place
    // and the shifted one: x grows left to -2, y grows up to 4.
    box.ExpandDirection({-2, 3});
    EXPECT_EQ(box.min, Vector2(-2, 0));
    EXPECT_EQ(box.max, Vector2(1, 4));
    box.ExpandBound(1);
    EXPECT_EQ(box.min, Vector2(-3, -1));
    // The box is now (-3, -1) to (2, 5), 5 wide and 6 high. Extents are half sizes, (2.5, 3).
    EXPECT_FLOAT_EQ(box.GetPerimeter(), 2 * (5 + 6));
    EXPECT_EQ(box.GetCenter(), Vector2(-0.5f, 2));
    EXPECT_EQ(box.GetExtents(), Vector2(2.5f, 3));
}

TEST(AABB, ToleranceOfContainAndIntersect) {
    // The tolerance lies between 0.5e-5 and 2e-5: boxes a hair apart still count as touching. Both
    // argument orders and both axes are tried, since a tolerance given to just one comparison
    // would make the answer depend on the order.
    struct Case { float gap; bool intersects; } cases[] = {{0.5e-5f, true}, {0.0f, true}, {2e-5f, false}};
    AABB a({0, 0}, {1, 1});
    for (const auto& c : cases) {
        AABB right({1 + c.gap, 0}, {2, 1});
        AABB above({0, 1 + c.gap}, {1, 2});
        EXPECT_EQ(a.Intersect(right), c.intersects) << c.gap;
        EXPECT_EQ(right.Intersect(a), c.intersects) << c.gap;
        EXPECT_EQ(a.Intersect(above), c.intersects) << c.gap;
        EXPECT_EQ(a.Contain(AABB({0, 0}, {1 + c.gap, 1})), c.intersects) << c.gap;
        EXPECT_EQ(a.Contain(Vector2(-c.gap, 0.5f)), c.intersects) << c.gap;
    }
}

TEST(Matrix3x3, IndexingIsColumnMajorAndChecked) {
    Matrix3x3 m = Matrix3x3::zero();
    // Each cell gets its index plus one. The index is row + 3 * column, so m12 sits at 1 + 3 * 2 =
    // 7 and holds 8.
    for (int i = 0; i < 9; ++i) m[i] = float(i + 1);
    EXPECT_EQ(m.m10, 2.0f);
    EXPECT_EQ(m.m01, 4.0f);
    EXPECT_EQ(m.m12, 8.0f);
    EXPECT_EQ(m(1, 0), m.m10);
    EXPECT_EQ(m(0, 2), m.m02);
    // Both ends of the range are tried, since a check for too large an index alone would let -1
    // through.
    for (int bad : {9, -1}) {
        try {
            (void)m[bad];
            ADD_FAILURE() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Invalid matrix index!");
        }
    }
}

TEST(Matrix3x3, TRSScalesColumnsAndSetRSScalesRows) {
    const float halfPi = 1.5707964f;
    // TRS scales first, then turns, then moves: (1, 0) becomes (2, 0), then (0, 2), then (1, 4).
    Matrix3x3 trs = Matrix3x3::TRS({1, 2}, halfPi, {2, 3});
    Vector2 a = trs.MultiplyPoint({1, 0}), b = trs.MultiplyPoint({0, 1});
    EXPECT_NEAR(a.x, 1, 1e-6f); EXPECT_NEAR(a.y, 4, 1e-6f);
    EXPECT_NEAR(b.x, -2, 1e-6f); EXPECT_NEAR(b.y, 2, 1e-6f);

    Matrix3x3 rs = Matrix3x3::identity();
    // SetRS turns first and scales afterwards: (1, 0) becomes (0, 1), then (0, 3). With unequal
    // scales the two orders differ, so the methods cannot be swapped for each other.
    rs.SetRS(halfPi, {2, 3});
    a = rs.MultiplyPoint({1, 0});
    b = rs.MultiplyPoint({0, 1});
    EXPECT_NEAR(a.x, 0, 1e-6f); EXPECT_NEAR(a.y, 3, 1e-6f);
    EXPECT_NEAR(b.x, -2, 1e-6f); EXPECT_NEAR(b.y, 0, 1e-6f);

    // The product agrees with TRS built from its three parts.
    Matrix3x3 t = Matrix3x3::identity(), r = Matrix3x3::identity(), s = Matrix3x3::identity();
    t.SetT({1, 2});
    r.SetR(0.3f);
    s.SetS({2, 3});
    Matrix3x3 product = t * r * s;
    Matrix3x3 direct = Matrix3x3::TRS({1, 2}, 0.3f, {2, 3});
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(product[i], direct[i], 1e-6f) << i;
    physics::Vector3 v = direct * physics::Vector3{1, 1, 1};
    Vector2 p = direct.MultiplyPoint2x3({1, 1});
    EXPECT_FLOAT_EQ(v.x, p.x);
    EXPECT_FLOAT_EQ(v.y, p.y);
    // A vector is a direction and ignores the translation, so it differs from the transformed
    // point by exactly (1, 2).
    Vector2 w = direct.MultiplyVector({1, 1});
    EXPECT_FLOAT_EQ(w.x, p.x - 1);
    EXPECT_FLOAT_EQ(w.y, p.y - 2);
}

TEST(Matrix3x3, TransformBoundOfRotatedBox) {
    Matrix3x3 m = Matrix3x3::TRS({0, 0}, 0.78539819f, {1, 1});
    Vector2 lo(-1, -1), hi(1, 1);
    // Both arguments are read and then overwritten. Turned by 45 degrees, the corners of the
    // square land on the axes at distance sqrt(2).
    m.TransformBound(lo, hi);
    EXPECT_NEAR(lo.x, -std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(lo.y, -std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(hi.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(hi.y, std::sqrt(2.0f), 1e-5f);
}

// The bound is exactly the box of the four corners as MultiplyPoint places them, for placements of bodies (affine)
// and for a projective matrix alike.
TEST(Matrix3x3, TransformBoundIsTheBoxOfTheCornersMultiplyPointGives) {
    // The changed bottom row gives 0.05x - 0.02y + 1.1, which stays between about 1.07 and 1.16
    // over the corners used below, well away from zero.
    Matrix3x3 projective = Matrix3x3::TRS({1, 2}, 0.3f, {1, 1});
    projective.m20 = 0.05f;
    projective.m21 = -0.02f;
    projective.m22 = 1.1f;
    const Matrix3x3 cases[] = {Matrix3x3::identity(), Matrix3x3::TRS({12.5f, -3.25f}, 0.0f, {1, 1}),
                               Matrix3x3::TRS({-7.1f, 40.3f}, 2.7f, {3, 0.5f}),
                               Matrix3x3::TRS({1e4f, 0.1f}, -1.3f, {-1, 2}), projective};
    for (const Matrix3x3& m : cases) {
        SCOPED_TRACE(m.ToString());
        const Vector2 min0(-0.45f, -1.3f), max0(0.7f, 0.33f);
        const Vector2 corners[] = {m.MultiplyPoint({min0.x, min0.y}), m.MultiplyPoint({max0.x, min0.y}),
                                   m.MultiplyPoint({max0.x, max0.y}), m.MultiplyPoint({min0.x, max0.y})};
        Vector2 lo = min0, hi = max0;
        m.TransformBound(lo, hi);
        // Start from a real corner and not from zero: with the translation of 12.5 the lowest x is
        // 12.05, and a zero start would report 0.
        Vector2 expectLo = corners[0], expectHi = corners[0];
        for (const Vector2& c : corners) {
            expectLo = {std::min(expectLo.x, c.x), std::min(expectLo.y, c.y)};
            expectHi = {std::max(expectHi.x, c.x), std::max(expectHi.y, c.y)};
        }
        // The comparison is exact on purpose. A formula that is equal on paper but rounds
        // differently from MultiplyPoint would fail here.
        EXPECT_EQ(lo.x, expectLo.x);
        EXPECT_EQ(lo.y, expectLo.y);
        EXPECT_EQ(hi.x, expectHi.x);
        EXPECT_EQ(hi.y, expectHi.y);
    }
}

TEST(Matrix3x3, EqualityHashAndText) {
    Matrix3x3 a = Matrix3x3::TRS({1, 2}, 0.5f, {1, 1});
    Matrix3x3 b = a;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    b.m21 = std::numeric_limits<float>::quiet_NaN();
    Matrix3x3 c = b;
    EXPECT_TRUE(b != c);     // NaN never compares equal with ==
    EXPECT_TRUE(b.Equals(c));  // but Equals treats NaN as NaN
    EXPECT_FALSE(a.Equals(b));
    // m00 (1.0 = 0x3F800000) alone, then m01 shifted left by two.
    Matrix3x3 h = Matrix3x3::zero();
    h.m00 = 1.0f;
    EXPECT_EQ(h.GetHashCode(), 0x3F800000);
    // 0x3F800000 shifted left by two is 0xFE000000, and it is combined by exclusive or with the
    // hash of m00.
    h.m01 = 1.0f;
    EXPECT_EQ(h.GetHashCode(), 0x3F800000 ^ int(0xFE000000u));
    h = Matrix3x3::zero();
    // The sign bit must be copied in from the left: a logical shift would give 0x60000000 instead
    // of 0xE0000000.
    h.m22 = -2.0f;  // 0xC0000000, arithmetic shift by one
    EXPECT_EQ(h.GetHashCode(), int(0xE0000000u));
    // Rows are written in reading order although storage runs by columns. Tabs separate the cells,
    // and no newline follows the last row.
    EXPECT_EQ(Matrix3x3::identity().ToString(),
              "1.00000\t0.00000\t0.00000\n0.00000\t1.00000\t0.00000\n0.00000\t0.00000\t1.00000");
}

}  // namespace
