/*
 * Runs the PhysicsTest behaviour in small scenes built from JSON and checks the world it makes of
 * them. Children of "Environment" become static pieces, "Player" becomes a capsule, and "Enemy"
 * and "Enemy2" become falling spikes. The tests read the behaviour's members directly, or set
 * axes, taps and swipes on the harness and advance it by frames. Categories are single bits
 * throughout: bit 0 for the environment, bit 1 for the capsule, bit 2 for enemies. The last test
 * loads the shipped scene instead and counts the outlines it draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/PhysicsTest.h"
#include "engine/render/DebugLines.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "physics/Shape.h"
#include "support/TestPaths.h"

namespace gromble::test {
namespace {

using physics::Vector2;

// A test scene of our own: a root with the behaviour, and its named objects beside it.
engine::SceneObject* MakeScene(const std::vector<nlohmann::json>& children) {
    nlohmann::json root = {{"name", "PhysicsTest"}, {"children", children}};
    // json::array says outright that this is a list of one component, where bare braces would
    // leave nlohmann::json to infer an array or an object.
    root["components"] = nlohmann::json::array({{{"type", "PhysicsTest"}}});
    const nlohmann::json document = {{"$type", "Template"}, {"root", root}};
    return engine::Template::FromJson(document)->Instantiate();
}

// The extra keys are merged last, so they can add rotation, scale, activity or children, and would
// replace a name or position given here.
nlohmann::json Node(const std::string& name, Vector2 at, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json node = {{"name", name}, {"position", {at.x, at.y}}};
    node.update(extra);
    return node;
}

std::vector<Vector2> Points(const physics::Shape& shape) {
    return std::vector<Vector2>(shape.GetPoints(), shape.GetPoints() + shape.GetNumPoints());
}

void ExpectPoints(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected) {
    // A fatal failure in a helper returns from the helper alone: the loop below never indexes past
    // the shorter list, and the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
    }
}

class PhysicsTestSceneTest : public CoreFixture {
protected:
    // The world is complete when this returns, as the tests read its bodies without running a
    // frame first.
    PhysicsTest* Open(const std::vector<nlohmann::json>& children) {
        return MakeScene(children)->GetComponent<PhysicsTest>();
    }
    // Keeps the list's own order, which the tests rely on to pair bodies with the objects they
    // were made from.
    static std::vector<physics::Body*> Bodies(const physics::LinkedListCache<physics::Body*>& list) {
        std::vector<physics::Body*> out;
        for (auto* node = list.GetFirst(); node != nullptr; node = node->next) out.push_back(node->item);
        return out;
    }
    // Reads the drawn transform and not the body's position; the two differ while the clock is
    // between steps.
    static float DisplayX(const PhysicsTest& test) {
        return test.playerObject->transform->GetTransform().Position().x;
    }
};

TEST_F(PhysicsTestSceneTest, EachActiveEnvironmentChildBecomesAStaticPieceShapedByItsName) {
    struct Case {
        // The name picks the shape. Box is tested before Line, so "BoxLine" gets four corners; a
        // Line alone becomes a one-way edge of two points; other names give a single point with
        // radius 1.
        const char* name;
        Vector2 at;
        float rotation;
        Vector2 scale;
        std::vector<Vector2> points;  // in the world
        bool oneWay;
        float radius;
    };
    // Corners of a unit square are scaled, turned and then moved. For "TurnedBox" the corner
    // (-0.5, -0.5) scales to (-1, -2), turns a quarter to (2, -1) and moves by (1, 2) to (3, 1),
    // the first point listed. Another order would give other points.
    const Case cases[] = {
        {"GroundBox", {4, -0.5f}, 0, {20, 1}, {{-6, -1}, {14, -1}, {14, 0}, {-6, 0}}, false, 0},
        // Scaled, then turned a quarter, then moved.
        {"TurnedBox", {1, 2}, 90, {2, 4}, {{3, 1}, {3, 3}, {-1, 3}, {-1, 1}}, false, 0},
        {"LedgeLine", {2, 2.5f}, 0, {4, 1}, {{0, 2.5f}, {4, 2.5f}}, true, 0},
        {"BoxLine", {0, 5}, 0, {2, 2}, {{-1, 4}, {1, 4}, {1, 6}, {-1, 6}}, false, 0},
        // Neither: a unit circle at the object, whatever its scale.
        {"Rock", {12, 3}, 30, {5, 5}, {{12, 3}}, false, 1},
    };
    nlohmann::json environment = nlohmann::json::array();
    for (const Case& c : cases) {
        environment.push_back(Node(c.name, c.at, {{"rotation", c.rotation}, {"scale", {c.scale.x, c.scale.y}}}));
    }
    // Its name would make it a box, so only its inactive state can keep it out of the count below.
    environment.push_back(Node("StoredBox", {0, 0}, {{"active", false}}));
    PhysicsTest* test = Open({nlohmann::json{{"name", "Environment"}, {"children", environment}}});
    ASSERT_NE(test, nullptr);

    ASSERT_EQ(test->staticObjects.size(), std::size(cases)) << "the inactive child is left out";
    const std::vector<physics::Body*> bodies = Bodies(test->world->GetStaticBodyList());
    ASSERT_EQ(bodies.size(), std::size(cases));
    // Pieces and bodies are both expected in the order of the children, so one index serves all
    // three lists.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const StaticObject& piece = test->staticObjects[i];
        EXPECT_EQ(piece.translation, c.at);
        EXPECT_EQ(piece.scale, c.scale);
        // Scene objects give their rotation in degrees, while the piece keeps radians.
        EXPECT_FLOAT_EQ(piece.rotation, c.rotation * 0.017453292f);
        ExpectPoints(piece.GetPoints(), c.points);
        EXPECT_EQ(piece.isOneWay, c.oneWay);
        EXPECT_EQ(piece.radius, c.radius);

        const physics::Body& body = *bodies[i];
        EXPECT_TRUE(body.IsStatic());
        EXPECT_EQ(body.GetCategory(), 1 << 0);
        EXPECT_EQ(body.GetMask(), (1 << 1) | (1 << 2));
        ASSERT_EQ(body.GetNumShapes(), 1);
        const physics::Shape& shape = *body.GetShape(0);
        ExpectPoints(Points(shape), c.points);
        EXPECT_EQ(shape.IsOneWay(), c.oneWay);
        EXPECT_EQ(shape.GetRadius(), c.radius);
    }
}

TEST_F(PhysicsTestSceneTest, TheCapsuleAndTheEnemiesComeFromTheirNamedObjects) {
    PhysicsTest* test = Open({Node("Player", {1, 2}), Node("Enemy", {5, 6}), Node("Enemy2", {-3, 4})});
    ASSERT_TRUE(test->playerObject);
    const std::vector<physics::Body*> bodies = Bodies(test->world->GetDynamicBodyList());
    // The capsule comes first and the enemies follow; the indexes below depend on that order.
    ASSERT_EQ(bodies.size(), 3u);

    const physics::Body& capsule = *bodies[0];
    EXPECT_EQ(test->playerObject->body, &capsule);
    EXPECT_EQ(capsule.GetPosition(), Vector2(1, 2));
    EXPECT_EQ(capsule.GetCategory(), 1 << 1);
    EXPECT_EQ(capsule.GetMask(), (1 << 0) | (1 << 2));
    // Gravity does not act on the capsule, so it moves by input alone; the enemies have a scale of
    // 1 and fall.
    EXPECT_EQ(capsule.GetGravityScale(), 0.0f);
    EXPECT_TRUE(capsule.UseCCD());
    EXPECT_EQ(capsule.GetMass(), 1.0f);
    // The radius rounds this segment from 0.25 to 1 into a capsule reaching from 0 to 1.25, so the
    // body's position is at its feet.
    ExpectPoints(Points(*capsule.GetShape(0)), {{0, 0.25f}, {0, 1}});
    EXPECT_EQ(capsule.GetShape(0)->GetRadius(), 0.25f);

    // The enemy: eight points in pixels of a 128-pixel unit, a spike 1.25 units tall.
    std::vector<Vector2> spike;
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{
             {15, 0}, {32, 75}, {32, 120}, {8, 160}, {-8, 160}, {-32, 120}, {-32, 75}, {-15, 0}}) {
        // For example, the tip at 160 pixels becomes 1.25 and the widest 32 pixels become 0.25.
        spike.emplace_back(x / 128.0f, y / 128.0f);
    }
    const struct {
        const char* name;
        Vector2 at;
        // The two enemies share shape, mass and filter; continuous collision is on for the first
        // and off for the second.
        bool continuous;
    } enemies[] = {{"Enemy", {5, 6}, true}, {"Enemy2", {-3, 4}, false}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(enemies[i].name);
        const physics::Body& enemy = *bodies[1 + i];
        EXPECT_EQ(enemy.GetPosition(), enemies[i].at);
        EXPECT_EQ(enemy.GetCategory(), 1 << 2);
        EXPECT_EQ(enemy.GetMask(), (1 << 1) | (1 << 2)) << "not the environment: enemies fall through it";
        EXPECT_EQ(enemy.GetMass(), 1.0f);
        EXPECT_EQ(enemy.GetGravityScale(), 1.0f);
        EXPECT_EQ(enemy.UseCCD(), enemies[i].continuous);
        ExpectPoints(Points(*enemy.GetShape(0)), spike);
        EXPECT_TRUE(physics::Shape::IsValidPointSet(spike.data(), 8));
    }

    // Without them the bench still runs: an empty world, drawn every frame.
    PhysicsTest* empty = Open({});
    EXPECT_FALSE(empty->playerObject);
    harness.RunFrames(2);
    EXPECT_EQ(empty->world->GetDynamicBodyList().GetCount(), 0);
}

TEST_F(PhysicsTestSceneTest, GroundIsAnEnvironmentContactWhoseNormalPointsUpMoreThanSideways) {
    PhysicsTest* test = Open({Node("Player", {0, 0})});
    // Bodies without shapes are enough here: no step is run, and the check is called by hand with
    // contacts whose other body and normal are made up.
    physics::Body* environment = test->world->GetBody();
    environment->Setup();
    // Takes the number of the bit and not the mask: 0 stands for the environment and 2 below for
    // enemies.
    environment->SetCategoryId(0);
    physics::Body* enemy = test->world->GetBody();
    enemy->Setup();
    enemy->SetCategoryId(2);
    physics::Body* player = test->playerObject->body;

    // Degrees are counted from the positive x axis, so 90 would point straight up.
    const auto along = [](float degrees) {
        const float r = degrees * 0.017453292f;
        return Vector2(std::cos(r), std::sin(r));
    };
    struct Case {
        const char* what;
        physics::Body* other;
        Vector2 normal;
        bool ground;
        float angle;
    };
    // The angle is 90 minus the normal's direction: 120 gives -30 and 45 gives 45. A small upward
    // part is enough to count as ground, as a normal 1 degree above level passes with 89 while a
    // level one does not. The other body must also be environment, whatever the normal.
    const Case cases[] = {
        {"flat floor", environment, {0, 1}, true, 0},
        {"slope rising to the right", environment, along(120), true, -30},
        {"slope rising to the left", environment, along(45), true, 45},
        {"nearly a wall", environment, along(1), true, 89},
        {"wall", environment, {1, 0}, false, 0},
        {"wall on the other side", environment, {-1, 0}, false, 0},
        {"ceiling", environment, {0, -1}, false, 0},
        {"an enemy's top", enemy, {0, 1}, false, 0},
        {"another capsule", player, {0, 1}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both are cleared for each case, so a refused contact has to leave them untouched and
        // nothing carries over from the case before.
        test->groundContact = false;
        test->groundAngle = 0.0f;
        physics::CollisionInfo info;
        info.other = c.other;
        info.normal = c.normal;
        test->PlayerCollisionCheck(info);
        EXPECT_EQ(test->groundContact, c.ground);
        EXPECT_NEAR(test->groundAngle, c.angle, 1e-3f);
    }
}

TEST_F(PhysicsTestSceneTest, TheCapsuleShowsBetweenTheLastTwoStepsWhenTheClockIsAhead) {
    // A frame of 0.09 s takes three steps of 1/30 s, the last ending past the clock: the capsule, moving
    // one unit a step, shows seven tenths of the way into it.
    ASSERT_TRUE(harness.Backend().SetFrameTime(0.09f));
    PhysicsTest* test = Open({Node("Player", {0, 0})});
    harness.SetAxis("Horizontal", 1.0f);
    harness.RunFrames(1);
    // The share shown is (0.09 - 0.0667) / (0.1 - 0.0667) = 0.7, and with the last two positions
    // at 2 and 3 the display comes to 2.7.
    EXPECT_NEAR(test->world->GetRunTime(), 0.1f, 1e-5f);
    EXPECT_NEAR(test->prevTime, 2.0f / 30.0f, 1e-5f);
    EXPECT_NEAR(test->playerObject->body->GetPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(test->prevPosition.x, 2.0f, 1e-4f);
    EXPECT_NEAR(DisplayX(*test), 2.7f, 1e-3f);

    // At 60 frames a second every other frame steps; the frames between show half-way and then the step's end.
    ASSERT_TRUE(harness.Backend().SetFrameTime(1.0f / 60.0f));
    PhysicsTest* steady = Open({Node("Player", {0, 0})});
    // Half the axis to the left moves the capsule half a unit a step. The first frame steps to
    // -0.5 and shows half of that, -0.25; the second takes no step and shows -0.5; the next pair
    // repeats this from there.
    harness.SetAxis("Horizontal", -0.5f);
    std::vector<float> shown;
    for (int frame = 0; frame < 4; ++frame) {
        harness.RunFrames(1);
        shown.push_back(DisplayX(*steady));
    }
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_NEAR(shown[0], -0.25f, 1e-4f);
    EXPECT_NEAR(shown[1], -0.5f, 1e-4f);
    EXPECT_NEAR(shown[2], -0.75f, 1e-4f);
    EXPECT_NEAR(shown[3], -1.0f, 1e-4f);
    EXPECT_EQ(steady->playerObject->transform->GetTransform().Position().y, 0.0f) << "no vertical axis, no gravity";
}

TEST_F(PhysicsTestSceneTest, ATapJumpsOnlyFromTheGround) {
    PhysicsTest* test = Open({Node("Player", {0, 3}),
                              nlohmann::json{{"name", "Environment"},
                                             {"children", nlohmann::json::array({Node("GroundBox", {0, -0.5f},
                                                                                      {{"scale", {20, 1}}})})}}});
    physics::Body* capsule = test->playerObject->body;
    // Returns the greatest height seen after any of the frames, so a short hop counts even if the
    // capsule has landed again. The very low start gives way to the first position read.
    const auto highest = [&](int frames) {
        float top = -1e9f;
        for (int i = 0; i < frames; ++i) {
            harness.RunFrames(1);
            top = std::max(top, capsule->GetPosition().y);
        }
        return top;
    };

    // In the air: the tap is spent and nothing moves.
    harness.Tap();
    EXPECT_FLOAT_EQ(highest(8), 3.0f);
    // A tap kept for later would make the capsule jump by itself on landing and spoil the resting
    // height measured below.
    EXPECT_FALSE(test->needJump);

    // Pressed gently onto the ground, the capsule stays on it; a tap kicks it up for a step.
    harness.SetAxis("Vertical", -0.1f);
    // Stops at the first contact or after 200 frames; the assertion that follows tells the two
    // apart.
    harness.RunUntil([&] { return test->groundContact; }, 200);
    ASSERT_TRUE(test->groundContact);
    // Measured with the downward axis still held, so that the later jump is compared under the
    // same push.
    const float resting = highest(10);
    EXPECT_LT(resting, 0.05f);
    harness.Swipe(engine::TouchSynthesizer::Direction::RIGHT);
    EXPECT_LT(highest(20), 0.05f) << "a swipe is no tap";
    harness.Tap();
    EXPECT_GT(highest(8), resting + 0.1f);
}

TEST_F(PhysicsTestSceneTest, TheShippedSceneOutlinesItsWorldEveryFrame) {
    // The real data folder has to be set before the template is loaded by name.
    harness.UseResourceFolder(DataDir());
    // The pipeline is a shared instance, so it is reset before this test counts lines in its
    // frame.
    engine::RenderPipeline::ResetForTests();
    engine::SceneObject* root = engine::Template::Instantiate("PhysicsTest/PhysicsTestScene");
    ASSERT_NE(root, nullptr);
    PhysicsTest* test = root->GetComponent<PhysicsTest>();
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(test->playerObject);
    EXPECT_GT(test->world->GetStaticBodyList().GetCount(), 3);
    // The capsule and the two enemies.
    EXPECT_EQ(test->world->GetDynamicBodyList().GetCount(), 3);
    for (const StaticObject& piece : test->staticObjects) {
        EXPECT_GE(piece.numPoints, 1);
    }
    // A piece whose shape was refused would leave the two counts unequal.
    EXPECT_EQ(test->world->GetStaticBodyList().GetCount(), static_cast<int>(test->staticObjects.size()))
        << "every piece made a shape";

    harness.RunFrames(3);
    // The outlines are drawn under one object name, which separates them from anything else in the
    // frame.
    const auto lines = engine::RenderPipeline::Instance().Frame().ByObject(engine::DebugLines::OBJECT_NAME);
    EXPECT_GT(lines.size(), 20u);
    EXPECT_FALSE(engine::DebugLines::IsOn()) << "the bench draws whether or not the game's outlines are asked for";
}

}  // namespace
}  // namespace gromble::test
