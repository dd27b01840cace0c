#include <gtest/gtest.h>

#include <cmath>

#include "LevelObjectFixture.h"
#include "core/Game.h"
#include "core/LevelObjectPool.h"
#include "physics/Body.h"
#include "physics/Constants.h"
#include "physics/Shape.h"

namespace {

using gromble::test::DynamicObject;
using gromble::test::LevelObjectFixture;
using physics::Vector2;

class LevelObjectLifecycleTest : public LevelObjectFixture {};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
}

TEST_F(LevelObjectLifecycleTest, OneStepRunsSetUpRunPhysicsPostRunThenShowsTheBlend) {
    auto definition = LoadDef("BoxObstacle");
    ASSERT_NE(definition, nullptr);
    LevelObjectPool<DynamicObject> pool;
    auto actor = pool.GetObject();
    EXPECT_FALSE(actor->IsStatic());
    EXPECT_TRUE(actor->IsEnabled());
    EXPECT_TRUE(actor->ShouldUnspawnOOB());

    // Set-up: the body joins the world where the actor starts, with the default filter and its box edges.
    engine::SceneObject* node = MakeNode(*definition);
    actor->Init(node, definition.get(), definition->minDisplay, definition->maxDisplay, {3, 4}, 0, {1, 1}, 7,
                nullptr);
    physics::Body* body = actor->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(host.World().Contains(body));
    EXPECT_EQ(body->GetUserData(), actor.get());
    EXPECT_EQ(body->GetCategory(), Game::ENVIRONMENT);
    EXPECT_EQ(body->GetMask(), Game::PLAYER | Game::ENEMY | Game::PICKUP | Game::OBSTACLE);
    EXPECT_EQ(actor->GetName(), "BoxObstacle");
    EXPECT_FLOAT_EQ(actor->GetLeftOffset(), -0.5f);
    EXPECT_FLOAT_EQ(actor->GetRightOffset(), 0.5f);
    EXPECT_FLOAT_EQ(actor->GetBottomOffset(), 0.0f);
    EXPECT_FLOAT_EQ(actor->GetTopOffset(), 1.0f);
    ExpectNear(actor->GetCenterPosition(), {3, 4.5f}, "centre");
    EXPECT_EQ(node->GetTransform().LocalPosition(), engine::Vector3(3, 4, 7)) << "the layer is the first depth";

    // Run: the previous position is taken before the world moves anything.
    actor->SetVelocity({60, 0});
    actor->Run(physics::Constants::TIME_STEP);
    ExpectNear(actor->GetOldPosition(), {3, 4}, "old after Run");

    // Physics: the body moves, the actor does not know yet.
    const float step = host.World().Run();
    EXPECT_FLOAT_EQ(step, physics::Constants::TIME_STEP);
    ExpectNear(body->GetPosition(), {5, 4}, "body after the step");
    ExpectNear(actor->GetPosition(), {3, 4}, "actor before PostRun");

    // Post-run: the actor takes the body's position and moves its bounds with it.
    actor->PostRun(step);
    ExpectNear(actor->GetPosition(), {5, 4}, "actor after PostRun");
    ExpectNear(actor->GetMinBound(), {4.5f, 4}, "min bound");
    ExpectNear(actor->GetMaxBound(), {5.5f, 5}, "max bound");

    // Display: the blend of the last two positions at the frame's ratio, clamped, at depth 0.
    const struct {
        float ratio;
        float x;
    } cases[] = {{0.0f, 3.0f}, {0.25f, 3.5f}, {0.5f, 4.0f}, {1.0f, 5.0f}, {1.5f, 5.0f}, {-0.5f, 3.0f}};
    for (const auto& c : cases) {
        actor->SyncPosition(c.ratio);
        ExpectNear(actor->GetDisplayPosition(), {c.x, 4}, "display");
        EXPECT_EQ(node->GetTransform().LocalPosition(), engine::Vector3(c.x, 4, 0)) << "ratio " << c.ratio;
    }
}

TEST_F(LevelObjectLifecycleTest, PlacementTakesDegreesAndStoresRadians) {
    auto definition = LoadDef("BoxObstacle");
    auto actor = Spawn(definition.get(), {2, 1}, 90.0f, {2, 2}, 4);
    EXPECT_NEAR(actor->GetRotation(), 1.5707963f, 1e-6f);
    const engine::Transform* transform = actor->GetTransform();
    ASSERT_NE(transform, nullptr);
    EXPECT_FLOAT_EQ(transform->LocalRotation(), 90.0f);
    EXPECT_EQ(transform->LocalScale(), engine::Vector3(2, 2, 1));
    EXPECT_EQ(transform->LocalPosition(), engine::Vector3(2, 1, 4));

    // The body carries the rotation and scale, and the bounds are the local box turned with it: the box
    // -0.5..0.5 by 0..1, doubled and turned a quarter, spans x 0..2 and y 0..2 at the position (2, 1).
    physics::Body* body = actor->GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->GetRotation(), 1.5707963f, 1e-6f);
    EXPECT_EQ(body->GetScale(), Vector2(2, 2));
    ExpectNear(actor->GetMinBound(), {0, 0}, "rotated min");
    ExpectNear(actor->GetMaxBound(), {2, 2}, "rotated max");
}

TEST_F(LevelObjectLifecycleTest, AKindWithoutShapesHasNoBodyAndStepsSafely) {
    auto definition = DefFromJson(R"({"$type": "ObjectDef", "templatePath": "Dummy", "shapes": []})");
    auto withBounds = std::make_unique<DynamicObject>();
    withBounds->Reset();
    withBounds->Init(MakeNode(*definition), definition.get(), {-1, -2}, {1, 2}, {3, 4}, 45.0f, {2, 2}, 0, nullptr);
    EXPECT_EQ(withBounds->GetBody(), nullptr);
    EXPECT_EQ(host.World().GetDynamicBodyList().GetCount(), 0);

    // Without a body the bounds are the local ones shifted by the position; rotation and scale stay out.
    ExpectNear(withBounds->GetMinBound(), {2, 2}, "min");
    ExpectNear(withBounds->GetMaxBound(), {4, 6}, "max");

    // The base steps and body operations pass over the missing body.
    withBounds->Run(physics::Constants::TIME_STEP);
    withBounds->Move({6, 4});
    withBounds->PostRun(physics::Constants::TIME_STEP);
    ExpectNear(withBounds->GetPosition(), {6, 4}, "moved by its own logic");
    ExpectNear(withBounds->GetMinBound(), {5, 2}, "bounds follow");
    withBounds->SetVelocity({1, 1});
    EXPECT_EQ(withBounds->GetVelocity(), Vector2());
    EXPECT_FLOAT_EQ(withBounds->GetMass(), 0.0f);
    EXPECT_FALSE(withBounds->CollideRect({-100, -100}, {100, 100}));
    EXPECT_FALSE(withBounds->CollideCircle({6, 4}, 10));
    withBounds->SetPosition({8, 0});
    ExpectNear(withBounds->GetDisplayPosition(), {8, 0}, "teleported display");
}

TEST_F(LevelObjectLifecycleTest, ShapesFollowTheDefinitionAndUnknownKindsTakeNothing) {
    // A piece of solid ground with a walkable top line, as a kind with two shapes.
    harness.Resources().Put("LevelObjects/TwoShapeGround.json", R"({"$type": "ObjectDef", "templatePath": "Dummy",
        "shapes": [{"kind": "EDGE", "p0": [-2, 0], "p1": [2, 0], "isOneWay": false},
                   {"kind": "BOX", "min": [-2, -3], "max": [2, 0], "radius": 0}],
        "minDisplay": [-2, -3], "maxDisplay": [2, 0]})");
    auto ground = LoadDef("TwoShapeGround");
    ASSERT_NE(ground, nullptr);
    auto groundActor = Spawn(ground.get(), {0, 0});
    ASSERT_NE(groundActor->GetBody(), nullptr);
    ASSERT_EQ(groundActor->GetBody()->GetNumShapes(), 2);
    EXPECT_EQ(groundActor->GetBody()->GetShape(0)->GetShapeType(), physics::Shape::ShapeType::LINE);
    EXPECT_EQ(groundActor->GetBody()->GetShape(1)->GetShapeType(), physics::Shape::ShapeType::BOX);

    // Every known kind becomes its shape; an unknown kind yields none and takes nothing from the pool.
    auto mixed = DefFromJson(R"({"$type": "ObjectDef", "templatePath": "Dummy", "shapes": [
        {"kind": "POLYGON", "points": [[0, 0], [1, 0], [0, 1]], "radius": 0.05},
        {"kind": "HEXAGON", "radius": 1},
        {"kind": "CAPSULE", "p0": [0, 0], "p1": [0, 1], "radius": 0.3},
        {"kind": 2, "center": [0, 0], "radius": 0.4}]})");
    ASSERT_EQ(mixed->shapes.size(), 4u);
    EXPECT_EQ(mixed->shapes[1]->GetShapeType(), physics::ShapeDef::ShapeType::UNKNOWN);
    const int freeBeforeMixed = host.FreeShapes();
    auto mixedActor = Spawn(mixed.get(), {0, 0});
    ASSERT_NE(mixedActor->GetBody(), nullptr);
    EXPECT_EQ(mixedActor->GetBody()->GetNumShapes(), 3);
    EXPECT_EQ(freeBeforeMixed - host.FreeShapes(), 3);
    EXPECT_EQ(mixedActor->GetBody()->GetShape(0)->GetShapeType(), physics::Shape::ShapeType::POLYGON);
    EXPECT_EQ(mixedActor->GetBody()->GetShape(2)->GetShapeType(), physics::Shape::ShapeType::CIRCLE);

    // The polygon keeps its points when its definition is gone.
    physics::Shape* polygon = mixedActor->GetBody()->GetShape(0);
    mixed.reset();
    EXPECT_EQ(polygon->GetPoints()[1], Vector2(1, 0));

    // A definition none of whose shapes can be made leaves the actor without a body, and its shapes go back.
    auto broken = DefFromJson(R"({"$type": "ObjectDef", "templatePath": "Dummy", "shapes": [
        {"kind": "OCTAGON"}, {"kind": "BOX", "min": [1, 1], "max": [0, 0], "radius": 0}]})");
    const int freeBeforeBroken = host.FreeShapes();
    auto brokenActor = Spawn(broken.get(), {0, 0});
    EXPECT_EQ(brokenActor->GetBody(), nullptr);
    EXPECT_EQ(host.FreeShapes(), freeBeforeBroken) << "the shape taken for the flat box went back";
}

TEST_F(LevelObjectLifecycleTest, LockedDisplayKeepsTheTransformUntilUnlocked) {
    auto definition = LoadDef("BoxObstacle");
    auto actor = Spawn(definition.get(), {3, 4});
    engine::Transform* transform = actor->GetTransform();
    actor->SyncPosition(1.0f);

    // Unlocking an unlocked actor leaves a transform moved by someone else alone.
    transform->SetLocalPosition({9, 9, 9});
    actor->SetLockDisplay(false);
    EXPECT_EQ(transform->LocalPosition(), engine::Vector3(9, 9, 9));

    actor->SetLockDisplay(true);
    actor->Run(0);
    actor->Move({5, 4});
    actor->SyncPosition(0.5f);
    ExpectNear(actor->GetDisplayPosition(), {4, 4}, "display moves while locked");
    EXPECT_EQ(transform->LocalPosition(), engine::Vector3(9, 9, 9));

    actor->SetLockDisplay(false);
    EXPECT_EQ(transform->LocalPosition(), engine::Vector3(4, 4, 0)) << "unlocking shows the display at once";
}

TEST_F(LevelObjectLifecycleTest, DefinitionsLoadThroughTheResourceStore) {
    auto medal = LoadDef("Medal");
    ASSERT_NE(medal, nullptr);
    EXPECT_EQ(medal->templatePath, "Medal");
    EXPECT_EQ(medal->poolType, LevelObject::PoolType::MEDAL);
    EXPECT_FALSE(medal->hasEnvMapper);
    ASSERT_EQ(medal->properties.size(), 2u);
    EXPECT_EQ(medal->properties[0].key, "amount");
    EXPECT_EQ(medal->properties[0].value, "1");
    ASSERT_NE(engine::Resources::Load<engine::Template>("LevelObjects/Templates/Dummy"), nullptr);
    for (const char* name : {"BoxObstacle", "Medal", "GroundMid"}) {
        EXPECT_NE(engine::Resources::Load<engine::Template>(std::string("LevelObjects/Templates/") + name), nullptr)
            << name;
    }

    // Defaults of an almost empty definition, and kinds by name or number.
    auto bare = DefFromJson(R"({"$type": "ObjectDef"})");
    EXPECT_TRUE(bare->hasEnvMapper);
    EXPECT_EQ(bare->poolType, LevelObject::PoolType::LEVEL_OBJECT);
    EXPECT_TRUE(bare->shapes.empty());
    EXPECT_EQ(DefFromJson(R"({"poolType": 43})")->poolType, LevelObject::PoolType::WHEEL_STATIC);
    EXPECT_EQ(static_cast<int>(LevelObject::PoolType::COUNT), 44);
    EXPECT_EQ(LevelObject::PoolTypeName(LevelObject::PoolType::UFO_PATROL_ENEMY), "UFO_PATROL_ENEMY");

    // A definition the game cannot read is missing, not half made.
    harness.Resources().Put("LevelObjects/BadKind.json", R"({"$type": "ObjectDef", "poolType": "DRAGON"})");
    harness.Resources().Put("LevelObjects/BadVector.json", R"({"$type": "ObjectDef", "minDisplay": "left"})");
    harness.Resources().Put("LevelObjects/NotADef.json", R"({"$type": "SectionDef"})");
    EXPECT_EQ(LoadDef("BadKind"), nullptr);
    EXPECT_EQ(LoadDef("BadVector"), nullptr);
    EXPECT_EQ(LoadDef("NotADef"), nullptr);
}

}  // namespace
