/*
 * Checks the state a Body keeps and the geometry a Shape keeps, together with the definitions that
 * set shapes up. The Body tests work on stack objects with no world, so they call Setup,
 * ApplyForce, ApplyVelocity and Refresh themselves and then read the result. Local points pass
 * through the body's transformation into world points, and Refresh gathers those into the body's
 * box. The Shape tests follow who owns the point array, because a shape may read its definition's
 * array until its points are changed. The ShapeDef tests hold the limits that SetupShape enforces
 * before a shape takes on a type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "physics/Body.h"
#include "physics/Constants.h"
#include "physics/Shape.h"
#include "physics/ShapeDef.h"

using namespace physics;

namespace {

// Each setter moves a field away from its default first, so a field that Setup forgot would show
// up here. Drag is the exception: 0.7 has to survive. A restored body has mass 0 and also inverse
// mass 0, so nothing divides by the zero mass.
TEST(Body, SetupRestoresDefaultsButKeepsDrag) {
    Body body;
    body.SetGravityDragCoeff(0.7f);
    body.SetStatic(true);
    body.SetMass(2);
    body.SetCategory(8);
    body.SetSpeedLimitX(1);
    body.SetVelocity({3, 4});
    body.Init({1, 2}, 0.5f, {2, 2});
    body.Setup();
    EXPECT_FALSE(body.IsStatic());
    EXPECT_EQ(body.GetMass(), 0.0f);
    EXPECT_EQ(body.GetInvMass(), 0.0f);
    EXPECT_EQ(body.GetCategory(), 1);
    EXPECT_EQ(body.GetMask(), 1);
    EXPECT_EQ(body.GetFriction(), 0.2f);
    EXPECT_FALSE(body.hasSpeedXLimit);
    EXPECT_EQ(body.GetVelocity(), Vector2(0, 0));
    EXPECT_TRUE(body.transformation == Matrix3x3::identity());
    EXPECT_EQ(body.GetGravityDragCoeff(), 0.7f);
}

// The first SetEnabled(true) meets a body that is already enabled, so it must leave the motion
// alone. Going from enabled to disabled is a real change and clears both velocity and force.
TEST(Body, EnableTogglesZeroMotionOnlyOnChange) {
    Body body;
    body.SetVelocity({1, 2});
    body.SetForce({3, 4});
    body.SetEnabled(true);
    EXPECT_EQ(body.GetVelocity(), Vector2(1, 2));
    body.SetEnabled(false);
    EXPECT_EQ(body.GetVelocity(), Vector2(0, 0));
    EXPECT_EQ(body.GetForce(), Vector2(0, 0));
}

TEST(Body, ForceStepOrderDragDampingAndLimits) {
    Body body;
    body.SetMass(2);
    // Drag never turns a fall into a rise.
    body.SetGravityDragCoeff(100);
    // With a drag this large the step would overshoot zero, so the vertical speed has to stop at
    // exactly 0. The rising case below checks the same stop from the other sign.
    body.SetVelocity({0, -10});
    body.ApplyForce(1.0f / 30);
    EXPECT_EQ(body.GetVelocity().y, 0.0f);
    body.SetVelocity({0, 10});
    body.ApplyForce(1.0f / 30);
    EXPECT_EQ(body.GetVelocity().y, 0.0f);

    body.SetGravityDragCoeff(0);
    body.SetLinearDamping(1);
    // Force 60 on mass 2 gives an acceleration of 30, and half a second of it gives the 15 noted
    // below. Damping divides by 1 + 1 * 0.5 afterwards; damping before adding the force would
    // leave 15 instead of 10.
    body.SetForce({60, 0});
    body.SetVelocity({0, 0});
    body.ApplyForce(0.5f);  // v = 15, then damped by 1 / 1.5
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 10.0f);
    // The limit is applied last. Damping alone would bring the old speed of 10 down to about 6.67,
    // still above 4, so the result must be exactly the limit.
    body.SetSpeedLimitX(4);
    body.ApplyForce(0.5f);
    EXPECT_EQ(body.GetVelocity().x, 4.0f);

    // Half a second at (2, 30) would reach (1, 15), and the limit pulls y back to 1. The
    // translation cells m02 and m12 must hold the clamped position as well, since world points are
    // built from the transformation.
    body.SetLimitY(-1, 1);
    body.SetVelocity({2, 30});
    body.ApplyVelocity(0.5f);
    EXPECT_EQ(body.GetPosition(), Vector2(1, 1));
    EXPECT_EQ(body.transformation.m02, 1.0f);
    EXPECT_EQ(body.transformation.m12, 1.0f);
    // An acceleration is stored as a force, mass times acceleration: 2 * -3 = -6.
    body.SetAccel({0, -3});
    EXPECT_EQ(body.GetForce(), Vector2(0, -6));
}

// The Id methods take a bit index and the others take bit values: id 3 means 1 << 3 = 8, while
// AddMask(16) sets the bit of id 4. UnsetMaskId(0) clears the bit of value 1, which is the mask's
// default, so just 4 and 16 remain.
TEST(Body, FilterBits) {
    Body body;
    body.SetCategoryId(3);
    EXPECT_EQ(body.GetCategory(), 8);
    body.SetMaskId(2);
    body.AddMask(16);
    body.UnsetMaskId(0);
    EXPECT_EQ(body.GetMask(), 4 | 16);
    body.RemoveMask(4);
    EXPECT_EQ(body.GetMask(), 16);
    // One call may carry several bits: 6 is 2 | 4, so removing 2 leaves 4.
    body.AddSensorMask(6);
    body.RemoveSensorMask(2);
    EXPECT_EQ(body.GetSensorMask(), 4);
    body.ClearSensorMask();
    EXPECT_EQ(body.GetSensorMask(), 0);
}

TEST(Body, RefreshBoxesEnabledShapesGrownByMotion) {
    Body body;
    Shape box, circle;
    ASSERT_TRUE(box.SetupBox({-1, -1}, {1, 1}, 0.5f));
    ASSERT_TRUE(circle.SetupCircle({5, 0}, 1));
    body.AddShape(&box);
    body.AddShape(&circle);
    // At x = 10 the box spans 9 to 11, or 8.5 to 11.5 with its radius, and the circle spans 14 to
    // 16. The union is therefore 8.5 to 16, with its top at the box's 1 + 0.5.
    body.Init({10, 0}, 0, {1, 1});
    body.SetVelocity({3, 0});
    body.Refresh();
    // The margin is the distance covered in one time step. It is added in y too, although the
    // velocity is purely horizontal, so it depends on the speed and not on the direction.
    const float grow = 3 * Constants::TIME_STEP;
    EXPECT_FLOAT_EQ(body.GetAABB().min.x, 8.5f - grow);
    EXPECT_FLOAT_EQ(body.GetAABB().max.x, 16.0f + grow);
    EXPECT_FLOAT_EQ(body.GetAABB().max.y, 1.5f + grow);
    // A box has four points; index 4 repeats the first one so that edge loops need no wrap-around.
    // The radius is not part of the points, hence 9 and not 8.5.
    EXPECT_EQ(box.GetTransformPoints()[4], Vector2(9, -1));  // closed world points

    // With no enabled shape the box shrinks to the world origin plus the margin; it does not stay
    // at the body's x of 10.
    body.SetAllShapeEnabled(false);
    body.Refresh();
    EXPECT_FLOAT_EQ(body.GetAABB().min.x, -grow);
    EXPECT_FLOAT_EQ(body.GetAABB().max.y, grow);
}

TEST(Body, RemovingShapesDetachesThem) {
    Body body;
    Shape a, b;
    a.SetupBox({0, 0}, {1, 1}, 0);
    b.SetupCircle({0, 0}, 1);
    body.AddShapes({&a, &b});
    body.SetPosition({5, 5});
    body.Refresh();
    // Two shapes occupy indices 0 and 1, so 2 is just past the end. Indices out of range give a
    // null pointer and leave the list as it is.
    EXPECT_EQ(body.GetShape(2), nullptr);
    EXPECT_EQ(body.RemoveShapeAt(-1), nullptr);
    EXPECT_EQ(body.RemoveShapeAt(0), &a);
    EXPECT_EQ(a.GetBody(), nullptr);
    // While attached at (5, 5) this corner stood at (6, 6). Detaching must recompute the world
    // points without a body, which makes them equal to the local ones.
    EXPECT_EQ(a.GetTransformPoints()[2], Vector2(1, 1));
    EXPECT_EQ(body.GetNumShapes(), 1);
    body.RemoveShape(&a);  // not on the body any more: nothing happens
    EXPECT_EQ(body.GetNumShapes(), 1);
    body.RemoveShape(&b);
    EXPECT_EQ(body.GetNumShapes(), 0);
}

TEST(Body, CallbacksAndUserData) {
    Body body, other;
    int owner = 0;
    body.SetUserData(&owner);
    // Without a check installed, a body agrees to collide.
    EXPECT_TRUE(body.ShouldCollide(&other));
    body.SetShouldCollideCheck([&](Body* b) { return b != &other; });
    EXPECT_FALSE(body.ShouldCollide(&other));
    CollisionInfo seen;
    body.SetCollisionNotifyCallback([&](const CollisionInfo& info) { seen = info; });
    Body* ended = nullptr;
    body.SetCollisionEndNotifyCallback([&](Body* b) { ended = b; });
    body.ReportCollision(&other, nullptr, {0, 1}, {0.5f, 0}, 2.0f);
    body.ReportCollisionEnd(&other);
    EXPECT_EQ(seen.other, &other);
    EXPECT_EQ(seen.normal, Vector2(0, 1));
    EXPECT_EQ(seen.existingTime, 2.0f);
    EXPECT_EQ(ended, &other);
    // Reset has to drop the user data and the callbacks, because the lambdas above refer to locals
    // of this test and would otherwise stay reachable through a reused body.
    body.Reset();
    EXPECT_EQ(body.GetUserData(), nullptr);
    EXPECT_TRUE(body.ShouldCollide(&other));
    body.ReportCollision(&other, nullptr, {}, {}, 0);  // no callback: nothing
}

// SetOneWay(true) is ignored unless the shape is a line with radius 0: the capsule fails on its
// radius and the box on its kind. The last case turns the same line into a rounded one first,
// which shows that the current radius decides.
TEST(Shape, OneWayOnlyOnRadiusLessLines) {
    Shape line, capsule, box;
    ASSERT_TRUE(line.SetupLine({0, 0}, {1, 0}, true));
    EXPECT_TRUE(line.IsOneWay());
    ASSERT_TRUE(capsule.SetupCapsule({0, 0}, {1, 0}, 0.3f));
    capsule.SetOneWay(true);
    EXPECT_FALSE(capsule.IsOneWay());
    box.SetupBox({0, 0}, {1, 1}, 0);
    box.SetOneWay(true);
    EXPECT_FALSE(box.IsOneWay());
    line.SetOneWay(false);
    line.SetRadius(0.1f);
    line.SetOneWay(true);
    EXPECT_FALSE(line.IsOneWay());
}

TEST(Shape, OffsetsNeverChangeASharedDefinitionArray) {
    PolygonDef def;
    def.points = {{0, 0}, {1, 0}, {0, 1}};
    Shape first, second;
    ASSERT_TRUE(def.SetupShape(first));
    ASSERT_TRUE(def.SetupShape(second));
    // Setup borrows the definition's array instead of copying it, so the definition must outlive
    // the shapes that still read it.
    EXPECT_EQ(first.GetPoints(), def.points.data());
    // The first change moves the points into a store owned by this shape. Writing in place would
    // shift the definition and the second shape too.
    first.UpdatePointWithOffset({2, 0});
    EXPECT_EQ(def.points[1], Vector2(1, 0));
    EXPECT_EQ(first.GetPoints()[1], Vector2(3, 0));
    EXPECT_EQ(second.GetPoints()[1], Vector2(1, 0));
    Vector2 offsets[3] = {{0, 1}, {0, 2}, {0, 3}};
    // The factor scales each offset before it is added: point 2 becomes (0, 1) + 0.5 * (0, 3) =
    // (0, 2.5).
    second.UpdatePointWithOffsets(offsets, 0.5f);
    EXPECT_EQ(second.GetPoints()[2], Vector2(0, 2.5f));
    EXPECT_EQ(def.points[2], Vector2(0, 1));
    // Own stores change in place.
    const Vector2* store = first.GetPoints();
    first.UpdatePointWithOffsets(offsets);
    EXPECT_EQ(first.GetPoints(), store);
    EXPECT_EQ(first.GetPoints()[0], Vector2(2, 1));
}

TEST(Shape, UpdateBoxAndPointsReuseTheOwnStore) {
    Shape shape;
    ASSERT_TRUE(shape.SetupCircle({0, 0}, 0.2f));
    // UpdateBox replaces the points alone. Type and radius stay as the circle left them, so
    // callers must not infer the point count from the type.
    shape.UpdateBox({0, 0}, {2, 1});
    EXPECT_EQ(shape.GetNumPoints(), 4);
    EXPECT_EQ(shape.GetShapeType(), Shape::ShapeType::CIRCLE);
    EXPECT_EQ(shape.GetRadius(), 0.2f);
    EXPECT_EQ(shape.GetPoints()[2], Vector2(2, 1));
    Vector2 tri[3] = {{0, 0}, {1, 0}, {0, 1}};
    // The matrix is applied while the points are copied: (1, 0) doubles to (2, 0) and moves to (3,
    // 1).
    ASSERT_TRUE(shape.UpdatePoints(tri, 3, Matrix3x3::TRS({1, 1}, 0, {2, 2})));
    EXPECT_EQ(shape.GetNumPoints(), 3);
    EXPECT_EQ(shape.GetPoints()[1], Vector2(3, 1));
    shape.RefreshTransformPoints();
    // Going from four points to three moves the closing copy to index 3, where it must overwrite
    // an old corner.
    EXPECT_EQ(shape.transformPoints[3], Vector2(1, 1));
}

// Definitions the engine cannot handle are refused when the shape is made.
TEST(ShapeDef, RefusesDefinitionsBreakingTheLimits) {
    std::vector<Vector2> seventeen;
    // The step is about a seventeenth of a full turn, so the points form a convex counterclockwise
    // ring. Dropping the last one keeps it convex, which leaves the count as the sole reason for
    // refusing seventeen.
    for (int i = 0; i < 17; ++i) seventeen.push_back({std::cos(i * 0.3695f), std::sin(i * 0.3695f)});
    std::vector<Vector2> sixteen(seventeen.begin(), seventeen.end() - 1);
    struct Case {
        const char* name;
        std::vector<Vector2> points;
        bool accepted;
    } cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"sixteen points", sixteen, true},
        {"collinear middle point", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, true},
        {"single point", {{0, 0}}, true},
        {"seventeen points", seventeen, false},
        {"no points", {}, false},
        {"clockwise", {{0, 0}, {0, 1}, {1, 0}}, false},
        {"not convex", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, false},
        {"zero-length edge", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, false},
        {"star winding twice", {{1, 0}, {-0.809f, 0.588f}, {0.309f, -0.951f}, {0.309f, 0.951f}, {-0.809f, -0.588f}}, false},
    };
    // The star turns left by 144 degrees at each of its five corners, so a check of turn signs
    // would accept it. Its turns add up to 720 degrees instead of 360, and that is what must give
    // it away.
    for (const auto& c : cases) {
        PolygonDef def;
        def.points = c.points;
        Shape shape;
        EXPECT_EQ(def.SetupShape(shape), c.accepted) << c.name;
        if (!c.accepted) {
            // A refused definition must leave a fresh shape untouched, not half set up.
            EXPECT_EQ(shape.GetShapeType(), Shape::ShapeType::NONE) << c.name;
        }
    }

    Shape shape;
    BoxDef flatBox;
    flatBox.min = {0, 0};
    flatBox.max = {1, 0};
    EXPECT_FALSE(flatBox.SetupShape(shape));
    EdgeDef pointEdge;
    EXPECT_FALSE(pointEdge.SetupShape(shape));
    CapsuleDef pointCapsule;
    EXPECT_FALSE(pointCapsule.SetupShape(shape));
    ShapeDef unknown;
    EXPECT_FALSE(unknown.SetupShape(shape));
    EXPECT_EQ(unknown.GetShapeType(), ShapeDef::ShapeType::UNKNOWN);

    EdgeDef edge;
    edge.p1 = {3, 0};
    edge.isOneWay = true;
    ASSERT_TRUE(edge.SetupShape(shape));
    EXPECT_EQ(shape.GetShapeType(), Shape::ShapeType::LINE);
    EXPECT_TRUE(shape.IsOneWay());
    // The same Shape object was a one-way line just before. Setting it up as a circle has to clear
    // the flag and replace the two points with one.
    CircleDef circle;
    circle.radius = 0.4f;
    ASSERT_TRUE(circle.SetupShape(shape));
    EXPECT_EQ(shape.GetNumPoints(), 1);
    EXPECT_FALSE(shape.IsOneWay());
}

}  // namespace
