/*
 * Checks debug drawing by catching the lines it sends out instead of showing them. A recording
 * sink stores each line, and the tests compare colours, end points, counts and order with the
 * world points of the shapes. The fixture builds bodies in a world, so a test may draw one body
 * alone or the whole world. The last tests call the polygon, triangle and box tree helpers
 * directly. Expected outlines come from distances to the point set, so they do not depend on where
 * an arc starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GeometryOracle.h"
#include "WorldFixture.h"
#include "physics/DebugDraw.h"
#include "physics/Matrix3x3.h"
#include "physics/Utility.h"

namespace {

using physics::DebugColor;
using physics::Vector2;

// One recorded call, with copies of its arguments, so that it stays valid after the drawing code's
// temporaries are gone.
struct Line {
    Vector2 from;
    Vector2 to;
    DebugColor color;
};

// Lines are appended in call order, and the tests rely on this: they check gaps between
// neighbours, the order of bodies, and groups of four lines per tree node.
class RecordingSink : public physics::DebugDraw {
public:
    void DrawLine(const Vector2& from, const Vector2& to, const DebugColor& color) override {
        lines.push_back({from, to, color});
    }
    std::vector<Line> lines;
};

// Gives failure messages readable colour values.
std::string Describe(const DebugColor& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// How far a point lies from a convex point set (0 inside it).
double DistanceToSet(const std::vector<Vector2>& set, const Vector2& p) {
    // A circle's set is its centre alone, which has no edges to measure against.
    if (set.size() == 1) return std::hypot(double(p.x) - set[0].x, double(p.y) - set[0].y);
    if (set.size() >= 3 && oracle::InsideConvex(set, p, 0.0)) return 0.0;
    double best = 1e30;
    // The modulo closes the loop from the last point to the first. For a set of two points it
    // measures the same segment twice, which does not change the minimum.
    for (std::size_t i = 0; i < set.size(); ++i) {
        best = std::min(best, oracle::PointSegmentDistance(p, set[i], set[(i + 1) % set.size()]));
    }
    return best;
}

// Copies just the distinct points. The closing repeat that follows them is left out, because
// DistanceToSet closes the loop itself.
std::vector<Vector2> WorldPoints(const physics::Shape& shape) {
    const Vector2* p = shape.GetTransformPoints();
    return std::vector<Vector2>(p, p + shape.GetNumPoints());
}

class DebugDrawTest : public WorldFixture {
protected:
    // One shape of each kind the game builds, on a body of its own.
    enum class Kind { CIRCLE, BOX, ROUNDED_BOX, LINE, CAPSULE, POLYGON };

    // Body and shape both come from the fixture's world, and the shape is attached before the body
    // is added. The caller removes the body again when a loop makes many of them.
    Body* Make(Kind kind, bool isStatic, Vector2 at) {
        Body* body = MakeBody(isStatic, at);
        Shape* shape = world.GetShape();
        // Static, so the array outlives this call: SetupPoly may keep reading the caller's points
        // instead of copying them.
        static const Vector2 triangle[] = {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.8f}};
        switch (kind) {
            case Kind::CIRCLE: shape->SetupCircle({0.0f, 0.0f}, 0.5f); break;
            case Kind::BOX: shape->SetupBox({-1.0f, -0.5f}, {1.0f, 0.5f}, 0.0f); break;
            case Kind::ROUNDED_BOX: shape->SetupBox({-1.0f, -0.5f}, {1.0f, 0.5f}, 0.2f); break;
            case Kind::LINE: shape->SetupLine({-1.0f, 0.0f}, {1.0f, 0.0f}, false); break;
            case Kind::CAPSULE: shape->SetupCapsule({0.0f, 0.25f}, {0.0f, 1.0f}, 0.25f); break;
            case Kind::POLYGON: shape->SetupPoly(triangle, 3, 0.1f); break;
        }
        body->AddShape(shape);
        world.AddBody(body);
        return body;
    }

    // Draws a single body into a fresh sink, so lines from earlier drawings cannot mix in.
    std::vector<Line> Draw(const Body& body) {
        RecordingSink sink;
        body.DrawDebug(sink);
        return sink.lines;
    }
};

TEST_F(DebugDrawTest, ColourFollowsTheBodyAndTheShapeForEveryKind) {
    const DebugColor grey = DebugColor::Grey();
    struct State {
        const char* name;
        bool isStatic;
        bool bodyEnabled;
        bool shapeEnabled;
        DebugColor expected;
    };
    // Being disabled wins over static or dynamic, whether the body, its shape or both are off.
    // Blue and green appear just when both are on.
    const State states[] = {
        {"static", true, true, true, DebugColor::Blue()},
        {"dynamic", false, true, true, DebugColor::Green()},
        // A disabled body is grey even though its shapes are on.
        {"static, body off", true, false, true, grey},
        {"dynamic, body off", false, false, true, grey},
        {"static, shape off", true, true, false, grey},
        {"dynamic, shape off", false, true, false, grey},
        {"dynamic, both off", false, false, false, grey},
    };
    const Kind kinds[] = {Kind::CIRCLE, Kind::BOX, Kind::ROUNDED_BOX, Kind::LINE, Kind::CAPSULE, Kind::POLYGON};
    for (const State& state : states) {
        for (Kind kind : kinds) {
            SCOPED_TRACE(std::string(state.name) + ", kind " + std::to_string(static_cast<int>(kind)));
            Body* body = Make(kind, state.isStatic, {3.0f, 2.0f});
            // The body is switched before its shape, so the shape's own setting is the last word
            // in each row.
            body->SetEnabled(state.bodyEnabled);
            body->SetShapeEnabled(0, state.shapeEnabled);
            const std::vector<Line> lines = Draw(*body);
            // Without this check an empty drawing would pass, since the loop below would have
            // nothing to compare.
            ASSERT_FALSE(lines.empty());
            for (const Line& line : lines) EXPECT_EQ(line.color, state.expected) << Describe(line.color);
            world.RemoveBody(body);
        }
    }
}

TEST_F(DebugDrawTest, OutlinesAreClosedAndLieTheRadiusAwayFromTheWorldPoints) {
    struct Case {
        const char* name;
        Kind kind;
        float radius;
        int fewestLines;  // sharp sets: exactly their edges
        int mostLines;
    };
    // A full turn takes 16 chords. A box corner turns a quarter, so it needs at most 4, and a
    // capsule end turns a half and needs 8. The lower bounds allow as little as one chord per
    // rounded corner: 8 lines for the box, 6 for the triangle.
    const Case cases[] = {
        {"circle", Kind::CIRCLE, 0.5f, 16, 16},
        {"box", Kind::BOX, 0.0f, 4, 4},
        {"rounded box", Kind::ROUNDED_BOX, 0.2f, 8, 4 + 4 * 4},
        {"capsule", Kind::CAPSULE, 0.25f, 4, 2 + 2 * 8},
        {"rounded triangle", Kind::POLYGON, 0.1f, 6, 3 + 3 * 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moved and turned, so the outline must come from the world points, not the local ones.
        Body* body = Make(c.kind, false, {5.0f, -2.0f});
        body->SetRotation(0.6f);
        // Setting the rotation is followed by a refresh, so that the world points read below
        // belong to the new angle.
        world.RefreshBody(body);
        const std::vector<Vector2> set = WorldPoints(*body->GetShape(0));
        const std::vector<Line> lines = Draw(*body);
        ASSERT_GE(static_cast<int>(lines.size()), c.fewestLines);
        ASSERT_LE(static_cast<int>(lines.size()), c.mostLines);
        // Each line must start where the one before it ended, and the last must lead back to the
        // first. This demands one continuous loop drawn in order, not merely the right set of
        // edges.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            const Line& next = lines[(i + 1) % lines.size()];
            EXPECT_NEAR(line.to.x, next.from.x, 1e-4f) << "a gap after line " << i;
            EXPECT_NEAR(line.to.y, next.from.y, 1e-4f) << "a gap after line " << i;
            // Line ends lie on the true outline, exactly the radius away from the set. For the
            // sharp box the radius is 0, so they lie on its edges.
            EXPECT_NEAR(DistanceToSet(set, line.from), c.radius, 1e-4) << "line " << i;
            // Mid-arc chords cut a little inside; never by more than the sagitta of a sixteenth of a turn.
            const Vector2 middle = (line.from + line.to) * 0.5f;
            // A chord over a sixteenth of a turn has its middle at radius * cos(pi / 16). For the
            // circle of 0.5 that is about 0.490, so it may cut in by 0.01 at most. Straight edges
            // keep the full radius at their middle.
            EXPECT_GE(DistanceToSet(set, middle), c.radius * std::cos(3.14159265 / 16.0) - 1e-4) << "line " << i;
            EXPECT_LE(DistanceToSet(set, middle), c.radius + 1e-4) << "line " << i;
        }
    }
}

TEST_F(DebugDrawTest, AOneWayLineMarksItsBlockingSideAtHalfColour) {
    struct Case {
        const char* name;
        Vector2 p0, p1;
        bool oneWay;
        Vector2 markOffset;  // none when the line is two-way
    };
    // The mark lies 0.1 to the left of the direction from p0 to p1. Rightwards that is up,
    // leftwards it is down, and upwards it is towards smaller x. Swapping the end points therefore
    // swaps the blocking side.
    const Case cases[] = {
        {"rightwards: blocks from above", {-1.0f, 0.0f}, {1.0f, 0.0f}, true, {0.0f, 0.1f}},
        {"leftwards: blocks from below", {1.0f, 0.0f}, {-1.0f, 0.0f}, true, {0.0f, -0.1f}},
        {"upwards: blocks from the left", {2.0f, 0.0f}, {2.0f, 3.0f}, true, {-0.1f, 0.0f}},
        {"two-way", {-1.0f, 0.0f}, {1.0f, 0.0f}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Body* body = AddLine(c.p0, c.p1, c.oneWay);
        const std::vector<Line> lines = Draw(*body);
        // This must stop the test on failure, because lines[1] is read below.
        ASSERT_EQ(lines.size(), c.oneWay ? 2u : 1u);
        EXPECT_EQ(lines[0].from, c.p0);
        EXPECT_EQ(lines[0].to, c.p1);
        EXPECT_EQ(lines[0].color, DebugColor::Blue());
        if (c.oneWay) {
            EXPECT_NEAR(lines[1].from.x, c.p0.x + c.markOffset.x, 1e-6f);
            EXPECT_NEAR(lines[1].from.y, c.p0.y + c.markOffset.y, 1e-6f);
            EXPECT_NEAR(lines[1].to.x, c.p1.x + c.markOffset.x, 1e-6f);
            EXPECT_NEAR(lines[1].to.y, c.p1.y + c.markOffset.y, 1e-6f);
            // Half colour halves alpha too: blue (0, 0, 1, 1) becomes (0, 0, 0.5, 0.5).
            EXPECT_EQ(lines[1].color, (DebugColor{0.0f, 0.0f, 0.5f, 0.5f})) << Describe(lines[1].color);
        }
        world.RemoveBody(body);
    }
}

TEST_F(DebugDrawTest, TheWorldDrawsStaticBodiesFirstThenDynamicOnesEachInTheirOrder) {
    // Added mixed; told apart by where they stand.
    Body* dynamicA = AddBox(false, {10.0f, 0.0f}, {0.5f, 0.5f});
    Body* staticB = AddBox(true, {20.0f, 0.0f}, {0.5f, 0.5f});
    Body* dynamicC = AddCircle(false, {30.0f, 0.0f}, 0.5f);
    Body* staticD = AddLine({39.0f, 0.0f}, {41.0f, 0.0f}, true);
    // A body of two shapes draws them in its order.
    Shape* second = world.GetShape();
    second->SetupCircle({0.0f, 5.0f}, 0.3f);
    staticB->AddShape(second);
    // The second shape joins a body that is already in the world, so the body is refreshed before
    // drawing reads the world points.
    world.RefreshBody(staticB);

    RecordingSink sink;
    world.DrawDebug(sink);
    std::vector<std::string> order;
    for (const Line& line : sink.lines) {
        const Vector2 at = line.from;
        // The bodies stand 10 apart, so the limits 15, 25 and 35 separate them with room for their
        // size. The circle of B is centred at y = 5 with radius 0.3, well above the limit of 3,
        // while the box stays below it.
        std::string who = at.x < 15 ? "A" : at.x < 25 ? (at.y > 3 ? "B2" : "B") : at.x < 35 ? "C" : "D";
        // Neighbouring lines of one shape merge into one entry. A shape drawn in two separate
        // bursts would appear twice and fail the comparison.
        if (order.empty() || order.back() != who) order.push_back(who);
    }
    // B was added second and D fourth, yet both come before A, which was added first. Within each
    // group the order of adding holds.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "B2", "D", "A", "C"}));
    // The order alone would not reveal missing or extra lines, so the total is compared with the
    // sum of the bodies drawn one by one.
    std::size_t expected = 0;
    for (Body* body : {staticB, staticD, dynamicA, dynamicC}) {
        RecordingSink alone;
        body->DrawDebug(alone);
        expected += alone.lines.size();
    }
    EXPECT_EQ(sink.lines.size(), expected);
}

TEST(DebugDrawHelpers, APolygonIsBlueStraightEdgesWhateverColourAndRadiusItIsGiven) {
    // The count passed below is 4, but the array holds the first point again at index 4: the last
    // edge reads square[i + 1] there. An array without the repeat would be read past its end.
    const std::vector<Vector2> square = oracle::Closed({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    RecordingSink sink;
    // Green and a radius of 0.5 are passed to show that neither has an effect: the edges stay blue
    // and unrounded.
    physics::Utility::DrawPolygon(sink, square.data(), 4, DebugColor::Green(), 0.5f);
    ASSERT_EQ(sink.lines.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sink.lines[i].from, square[i]);
        EXPECT_EQ(sink.lines[i].to, square[i + 1]);
        EXPECT_EQ(sink.lines[i].color, DebugColor::Blue());
    }

    // Unlike the square, this array has no closing repeat, so DrawTrigon itself must lead the
    // third line back to the first point.
    const Vector2 trigon[] = {{0, 0}, {1, 0}, {0, 1}};
    RecordingSink triangle;
    physics::Matrix3x3::DrawTrigon(triangle, trigon);
    ASSERT_EQ(triangle.lines.size(), 3u);
    EXPECT_EQ(triangle.lines[0].from, trigon[0]);
    EXPECT_EQ(triangle.lines[1].from, trigon[1]);
    EXPECT_EQ(triangle.lines[2].from, trigon[2]);
    EXPECT_EQ(triangle.lines[2].to, trigon[0]);
}

TEST(DebugDrawHelpers, TheBoxTreeOutlinesEveryNodeInUseGrownByATenthOfItsHeight) {
    using Tree = physics::AABBTree<int>;
    Tree tree;
    // The pointers are kept while more nodes are created, so the tree must not move existing nodes
    // when it grows.
    std::vector<Tree::Node*> leaves;
    for (int i = 0; i < 5; ++i) {
        const Vector2 lo(static_cast<float>(i) * 3.0f, 0.0f);
        leaves.push_back(tree.CreateNode(physics::AABB(lo, lo + Vector2(1, 1)), i));
    }
    tree.DestroyNode(leaves[2]);  // its node and a parent go back to the pool and are not drawn

    RecordingSink sink;
    tree.DrawDebug(sink);
    ASSERT_EQ(static_cast<int>(sink.lines.size()), 4 * tree.GetNumNodes());
    // After the removal, indices from 0 to GetNumNodes() - 1 must still cover exactly the nodes in
    // use. Drawing follows the same order, so the lines of node i start at 4 * i.
    for (int i = 0; i < tree.GetNumNodes(); ++i) {
        const Tree::Node& node = *tree.GetNodeAt(i);
        // A node of height 0 is drawn at its true size and one of height 2 is 0.2 larger on each
        // side, so nested boxes with shared edges remain distinguishable.
        const float grow = 0.1f * static_cast<float>(node.height);
        const Line* box = &sink.lines[4 * i];
        SCOPED_TRACE("node " + std::to_string(i) + ", height " + std::to_string(node.height));
        // The first line starts at the grown min corner and the second ends at the grown max
        // corner, which fixes both opposite corners whichever way round the box is drawn.
        EXPECT_FLOAT_EQ(box[0].from.x, node.aabb.min.x - grow);
        EXPECT_FLOAT_EQ(box[0].from.y, node.aabb.min.y - grow);
        EXPECT_FLOAT_EQ(box[1].to.x, node.aabb.max.x + grow);
        EXPECT_FLOAT_EQ(box[1].to.y, node.aabb.max.y + grow);
        EXPECT_EQ(box[3].to, box[0].from) << "the four lines close the box";
        for (int k = 0; k < 4; ++k) EXPECT_EQ(box[k].color, DebugColor::Green());
    }
    // If each height were 0, the growth checks above would hold without testing any growth.
    EXPECT_GT(tree.GetRoot()->height, 0) << "the root stands out from its leaves";
}

}  // namespace
