/*
 * Checks the contact test for one pair of shapes by calling it directly instead of stepping the
 * world. Contact clears the pair table, runs the test and hands back the recorded pair; a moved
 * body goes through Place before that call, and NormalFromTo then removes the effect of storage
 * order. Most tests use hand-worked positions, while the last compares random convex pairs with a
 * separately computed distance.
 */
#include <cmath>
#include <random>

#include "GeometryOracle.h"
#include "WorldFixture.h"
#include "physics/Constants.h"

using physics::CollisionPair;
using physics::Constants;

namespace {

class NarrowPhase : public WorldFixture {
protected:
    // The pair recorded by the last contact test, or null.
    const CollisionPair* Contact(Body* a, Body* b) {
        // Pairs left by the previous case go first, so they cannot pass for this one's result. For
        // the same reason a returned pointer must be read before the next call.
        auto& map = world.GetCollisionPairMap();
        while (map.GetActiveRoot()) map.RemoveAllShapeContacts(map.GetActiveRoot()->value->shapeA);
        map.StartCheck();
        world.ProcessContact(a->GetShape(0), b->GetShape(0));
        return map.GetActiveRoot() ? map.GetActiveRoot()->value : nullptr;
    }
    // Normal from a towards b, whichever order the pair stored them in.
    Vector2 NormalFromTo(const CollisionPair* pair, Body* a) {
        return pair->shapeA->GetBody() == a ? pair->normal : -pair->normal;
    }
    Body* Place(Body* body, Vector2 position) {
        body->SetPosition(position);
        body->Refresh();
        return body;
    }
};

TEST_F(NarrowPhase, OneWayLineStopsOnlyFromItsBlockingSide) {
    Body* line = AddLine({-5, 0}, {5, 0}, true);
    Body* ball = AddCircle(false, {0, 0.25f}, 0.25f);
    // A circle's bottom is centre.y minus radius: -0.02 - 0.15 = -0.17 in the third case, still
    // within 0.2, but -0.1 - 0.15 = -0.25 in the fourth. In the end-point case the line's end is
    // about 0.18 from the centre, inside the 0.25 radius, yet the centre lies past x = 5 and no
    // contact may come of it.
    struct Case { const char* name; Vector2 centre; float radius; bool contact; } cases[] = {
        {"resting on top", {0, 0.25f}, 0.25f, true},
        {"slightly sunk", {0, 0.2f}, 0.25f, true},
        {"centre below, bottom less than 0.2 under", {0, -0.02f}, 0.15f, true},
        {"bottom more than 0.2 under", {0, -0.1f}, 0.15f, false},
        {"only at an end point", {5.15f, 0.1f}, 0.25f, false},
        {"well above", {0, 1}, 0.25f, false},
    };
    for (const auto& c : cases) {
        // The radius changes before Place, so the refresh there covers both changes.
        ball->GetShape(0)->SetRadius(c.radius);
        Place(ball, c.centre);
        const CollisionPair* pair = Contact(line, ball);
        ASSERT_EQ(pair != nullptr, c.contact) << c.name;
        // The contact normal is always the line's blocking-side normal.
        if (pair) {
            EXPECT_EQ(NormalFromTo(pair, line), Vector2(0, 1)) << c.name;
        }
    }
}

TEST_F(NarrowPhase, CirclesTouchWithinTolerance) {
    Body* a = AddCircle(true, {0, 0}, 0.5f);
    Body* b = AddCircle(false, {1, 0}, 0.5f);
    // The radii add up to 1, so gap is the distance between the two surfaces. The last two cases
    // bracket the tolerance between 0.5e-5 and 3e-5.
    struct Case { float gap; bool contact; } cases[] = {{-0.1f, true}, {0.0f, true}, {0.5e-5f, true}, {3e-5f, false}};
    for (const auto& c : cases) {
        Place(b, {1 + c.gap, 0});
        const CollisionPair* pair = Contact(a, b);
        ASSERT_EQ(pair != nullptr, c.contact) << c.gap;
        if (pair) {
            EXPECT_NEAR(NormalFromTo(pair, a).x, 1.0f, 1e-6f);
            // Offsets reach each circle's surface at the contact.
            Vector2 offA = pair->shapeA->GetBody() == a ? pair->hitOffsetA : pair->hitOffsetB;
            // Holds for the overlapping case too: at gap -0.1 the offset is still a's full radius,
            // not the 0.45 of a point midway through the overlap.
            EXPECT_NEAR(offA.x, 0.5f, 1e-5f);
        }
    }
}

TEST_F(NarrowPhase, SharpCornersPickAFaceByRelativeVelocity) {
    Body* a = AddBox(true, {0, 0}, {1, 1});
    Body* b = AddBox(false, {2, 2}, {1, 1});
    // The boxes share only the point (1, 1), so either face could serve. The expected normal is
    // the axis with the slower approach: for (-1, -0.5) that is y, with 0.5 against 1.
    struct Case { Vector2 velocity; Vector2 normal; } cases[] = {
        {{-1, 0}, {0, 1}},   // sliding in sideways: lands on the top face
        {{0, -1}, {1, 0}},   // coming down: meets the right face
        {{-1, -0.5f}, {0, 1}},
    };
    for (const auto& c : cases) {
        b->SetVelocity(c.velocity);
        const CollisionPair* pair = Contact(a, b);
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(NormalFromTo(pair, a), c.normal) << c.velocity.x << "," << c.velocity.y;
    }
}

TEST_F(NarrowPhase, RoundedCornerContactFollowsTheLineBetweenTheCorners) {
    Body* a = AddBox(true, {0, 0}, {1, 1});
    Body* ball = AddCircle(false, {1.2f, 1.3f}, 0.5f);
    const CollisionPair* pair = Contact(a, ball);
    ASSERT_NE(pair, nullptr);
    Vector2 n = NormalFromTo(pair, a);
    // The centre lies (0.2, 0.3) from the box corner (1, 1), about 0.36 away and so within the
    // radius of 0.5.
    Vector2 expected = Vector2(0.2f, 0.3f).Normalized();
    EXPECT_NEAR(n.x, expected.x, 1e-5f);
    EXPECT_NEAR(n.y, expected.y, 1e-5f);
}

// Equal sharp boxes exactly aligned: the origin sits on a straight stretch of the
// difference's outline, where the bisector of the two edges is a zero vector.
TEST_F(NarrowPhase, AlignedTouchingBoxesMeetFaceOn) {
    Body* a = AddBox(true, {0, 0}, {0.5f, 0.5f});
    Body* b = AddBox(false, {0, 1}, {0.5f, 0.5f});
    struct Case { const char* name; Vector2 at; Vector2 normal; } cases[] = {
        {"on top", {0, 1}, {0, 1}},
        {"below", {0, -1}, {0, -1}},
        {"right", {1, 0}, {1, 0}},
        {"left", {-1, 0}, {-1, 0}},
    };
    for (const auto& c : cases) {
        Place(b, c.at);
        const CollisionPair* pair = Contact(a, b);
        ASSERT_NE(pair, nullptr) << c.name;
        EXPECT_EQ(NormalFromTo(pair, a), c.normal) << c.name;
    }
}

// Distance and radii are all zero, which leaves no direction to take a normal from, so no pair may
// be recorded.
TEST_F(NarrowPhase, CoincidingPointsGiveNoContact) {
    Body* a = AddCircle(true, {0, 0}, 0.0f);
    Body* b = AddCircle(false, {0, 0}, 0.0f);
    EXPECT_EQ(Contact(a, b), nullptr);
}

// Random convex pairs: the touch decision against a brute-force distance between the
// rounded point sets.
TEST_F(NarrowPhase, TouchDecisionMatchesBruteForceDistance) {
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> count(1, 16);
    std::uniform_real_distribution<float> pos(-2.0f, 2.0f);
    std::uniform_real_distribution<float> rad(0.05f, 0.4f);
    Body* a = MakeBody(true, {0, 0});
    Body* b = MakeBody(false, {0, 0});
    Shape* sa = world.GetShape();
    Shape* sb = world.GetShape();
    a->AddShape(sa);
    b->AddShape(sb);
    int touching = 0, checked = 0;
    for (int round = 0; round < 600; ++round) {
        auto pa = oracle::RandomConvex(rng, count(rng), {pos(rng), pos(rng)}, 0.8f);
        auto pb = oracle::RandomConvex(rng, count(rng), {pos(rng), pos(rng)}, 0.8f);
        float ra = rad(rng), rb = rad(rng);
        ASSERT_TRUE(sa->SetupPoly(pa.data(), int(pa.size()), ra)) << round;
        ASSERT_TRUE(sb->SetupPoly(pb.data(), int(pb.size()), rb)) << round;
        sa->SetBody(a);
        sb->SetBody(b);
        a->Refresh();
        b->Refresh();
        double distance = oracle::SetDistance(pa, pb);
        // This close to the limit, rounding and the contact tolerance can tip the answer either
        // way.
        if (std::fabs(distance - (ra + rb)) < 1e-4) continue;
        bool expected = distance < ra + rb;
        bool got = Contact(a, b) != nullptr;
        EXPECT_EQ(got, expected) << "round " << round << " distance " << distance << " reach " << ra + rb;
        touching += got;
        ++checked;
    }
    // Guards against one-sided data that would prove little: with 600 pairs checked, between 61
    // and 539 must touch.
    EXPECT_GT(touching, checked / 10);
    EXPECT_LT(touching, checked * 9 / 10);
}

}  // namespace
