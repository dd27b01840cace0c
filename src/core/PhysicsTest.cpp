#include "core/PhysicsTest.h"

#include <cmath>
#include <string>

#include "core/PhysicsDebugLines.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "physics/Constants.h"

namespace {

constexpr int CategoryBit(PhysicsTest::ObjecType type) { return 1 << static_cast<int>(type); }

// The enemy's outline, a rounded spike 1.25 units tall standing on its origin.
const physics::Vector2 ENEMY_POINTS[] = {
    {15.0f / 128.0f, 0.0f},           {32.0f / 128.0f, 75.0f / 128.0f},  {32.0f / 128.0f, 120.0f / 128.0f},
    {8.0f / 128.0f, 160.0f / 128.0f}, {-8.0f / 128.0f, 160.0f / 128.0f}, {-32.0f / 128.0f, 120.0f / 128.0f},
    {-32.0f / 128.0f, 75.0f / 128.0f}, {-15.0f / 128.0f, 0.0f},
};

physics::Vector2 PositionOf(const engine::SceneObject& object) {
    const engine::Vector3 p = object.GetTransform().Position();
    return {p.x, p.y};
}

// The shortest signed turn from one direction to another, in degrees, -180 (exclusive) to 180.
float DeltaAngle(float fromDegrees, float toDegrees) {
    float turn = std::fmod(toDegrees - fromDegrees, 360.0f);
    if (turn < 0.0f) turn += 360.0f;
    if (turn > 180.0f) turn -= 360.0f;
    return turn;
}

}  // namespace

void PhysicsTest::Awake() {
    world = std::make_unique<physics::World>();
    BuildEnvironment();
    BuildPlayer();
    BuildEnemy("Enemy", true);
    BuildEnemy("Enemy2", false);
}

engine::SceneObject* PhysicsTest::FindNode(std::string_view name) const {
    if (engine::SceneObject* below = Owner().FindDeep(name)) return below;
    return engine::SceneObject::Find(name);
}

void PhysicsTest::BuildEnvironment() {
    engine::SceneObject* environment = FindNode("Environment");
    if (environment == nullptr) return;
    // All pieces first: the shapes use their point lists in place, which must not move afterwards.
    for (std::size_t i = 0; i < environment->ChildCount(); ++i) {
        const engine::SceneObject* child = environment->Child(i);
        if (child->ActiveSelf()) staticObjects.emplace_back(child->GetTransform());
    }
    for (std::size_t i = 0; i < staticObjects.size(); ++i) {
        const StaticObject& piece = staticObjects[i];
        physics::Shape* shape = world->GetShape();
        if (shape == nullptr) return;
        if (!shape->SetupPoly(piece.points.data(), piece.numPoints, piece.radius)) {
            // A mirrored box turns its points clockwise, which no shape takes.
            engine::Log::Warning("[PhysicsTest] Piece " + std::to_string(i) + " of \"Environment\" is not a convex "
                                 "counter-clockwise shape; it is left out");
            world->ReturnShape(shape);
            continue;
        }
        shape->SetOneWay(piece.isOneWay);
        physics::Body* body = world->GetBody();
        if (body == nullptr) {
            world->ReturnShape(shape);
            return;
        }
        body->Setup();
        body->SetStatic(true);
        body->AddShape(shape);
        body->SetCategoryId(static_cast<int>(ObjecType::Environment));
        body->SetMask(CategoryBit(ObjecType::Player) | CategoryBit(ObjecType::Enemy));
        world->AddBody(body);
    }
}

physics::Body* PhysicsTest::NewDynamicBody(const engine::SceneObject& node, physics::Shape* shape, ObjecType type,
                                           int mask) {
    physics::Body* body = world->GetBody();
    body->Setup();
    body->SetStatic(false);
    body->Init(PositionOf(node));
    body->AddShape(shape);
    body->SetCategoryId(static_cast<int>(type));
    body->SetMask(mask);
    body->SetMass(1.0f);
    return body;
}

void PhysicsTest::BuildPlayer() {
    engine::SceneObject* node = FindNode("Player");
    if (node == nullptr) return;
    physics::Shape* shape = world->GetShape();
    shape->SetupCapsule({0.0f, 0.25f}, {0.0f, 1.0f}, 0.25f);
    physics::Body* body = NewDynamicBody(*node, shape, ObjecType::Player,
                                         CategoryBit(ObjecType::Environment) | CategoryBit(ObjecType::Enemy));
    body->SetGravityScale(0.0f);
    body->SetUseCCD(true);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { PlayerCollisionCheck(info); });
    world->AddBody(body);
    playerObject.emplace(node->GetTransform());
    playerObject->body = body;
    prevPosition = body->GetPosition();
}

void PhysicsTest::BuildEnemy(std::string_view name, bool continuous) {
    engine::SceneObject* node = FindNode(name);
    if (node == nullptr) return;
    physics::Shape* shape = world->GetShape();
    shape->SetupPoly(ENEMY_POINTS, 8, 0.0f);
    // Not the environment: the enemies fall through the ground, onto the capsule if it is below them.
    physics::Body* body =
        NewDynamicBody(*node, shape, ObjecType::Enemy, CategoryBit(ObjecType::Player) | CategoryBit(ObjecType::Enemy));
    body->SetUseCCD(continuous);
    world->AddBody(body);
}

void PhysicsTest::ReadTaps() {
    const float slop = TAP_SLOP_CM * engine::Screen::Dpi() / 2.54f;
    for (const engine::Touch& touch : engine::Input::Touches()) {
        if (touch.phase == engine::TouchPhase::BEGAN) {
            touchStarts[touch.fingerId] = touch.position;
            continue;
        }
        if (touch.phase != engine::TouchPhase::ENDED && touch.phase != engine::TouchPhase::CANCELED) continue;
        const auto start = touchStarts.find(touch.fingerId);
        if (start == touchStarts.end()) continue;
        // A swipe is no tap: only a finger lifted about where it came down asks for a jump.
        if (touch.phase == engine::TouchPhase::ENDED && (touch.position - start->second).Length() <= slop) {
            needJump = true;
        }
        touchStarts.erase(start);
    }
}

void PhysicsTest::Update() {
    ReadTaps();
    if (!playerObject) {
        world->DrawDebug(PhysicsDebugLines::Instance());
        return;
    }
    physics::Body* body = playerObject->body;
    const physics::Vector2 velocity =
        physics::Vector2(engine::Input::GetAxis(engine::Input::HORIZONTAL), engine::Input::GetAxis(engine::Input::VERTICAL)) *
        MOVE_SPEED;

    // Fixed steps until the world has caught up with the scene's clock.
    runTime += engine::Time::DeltaTime();
    while (runTime > world->GetRunTime()) {
        body->SetVelocity(velocity);
        prevTime = world->GetRunTime();
        prevPosition = body->GetPosition();
        Run();
        if (!(world->GetRunTime() > prevTime)) break;
    }

    // Shown between the last two steps, by the share of the last step the clock has reached; with no step
    // behind it yet (a paused clock at the start) the capsule shows where it is.
    const float span = world->GetRunTime() - prevTime;
    const float ratio = span > 0.0f ? (runTime - prevTime) / span : 1.0f;
    playerObject->SetPosition(prevPosition + (body->GetPosition() - prevPosition) * ratio);
    world->DrawDebug(PhysicsDebugLines::Instance());
}

void PhysicsTest::Run() {
    physics::Body* body = playerObject ? playerObject->body : nullptr;
    // A tap asks for one jump, taken at the next step: from the ground it kicks the capsule up, in the air it
    // is lost.
    if (needJump && groundContact && body != nullptr) body->AddVelocity({0.0f, JUMP_SPEED});
    needJump = false;
    groundContact = false;
    groundAngle = 0.0f;
    world->Run();
}

void PhysicsTest::PlayerCollisionCheck(const physics::CollisionInfo& info) {
    if (info.other == nullptr || info.other->GetCategory() != CategoryBit(ObjecType::Environment)) return;
    const float normalDegrees = std::atan2(info.normal.y, info.normal.x) * 57.29578f;
    const float angle = DeltaAngle(normalDegrees, 90.0f);
    if (std::fabs(angle) < 90.0f - physics::Constants::EPSILON) {
        groundContact = true;
        if (std::fabs(angle) > groundAngle) groundAngle = angle;
    }
}
