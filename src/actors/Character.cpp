#include "actors/Character.h"

#include <cmath>

#include "core/Game.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Constants.h"
#include "physics/Shape.h"

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29578f;

// The signed angle between a contact normal and straight up, in (-180, 180]: 0 for a flat floor under the
// character.
float AngleFromUp(physics::Vector2 normal) {
    float angle = 90.0f - std::atan2(normal.y, normal.x) * RADIANS_TO_DEGREES;
    if (angle > 180.0f) angle -= 360.0f;
    if (angle <= -180.0f) angle += 360.0f;
    return angle;
}

bool IsOneWayLine(const physics::Shape* shape) {
    return shape != nullptr && shape->GetShapeType() == physics::Shape::ShapeType::LINE && shape->IsOneWay();
}

}  // namespace

// --- the seven operations ---

void Character::PlayAnimation(const std::string& animationName) { (void)animationName; }

bool Character::IsAlive() const { return !needUnspawn; }

void Character::SetDirection(int value) { direction = value; }

void Character::UpdateState(float dt) { (void)dt; }

float Character::GetUserMass() const { return GetMass(); }

bool Character::Die() {
    if (needUnspawn) return false;
    MarkUnspawn();
    return true;
}

void Character::CollisionCheck(const physics::CollisionInfo& info) {
    // Only the level's own ground holds a character up; enemies, pickups and hazards under it are its kind's
    // business.
    if (info.other == nullptr || info.other->GetCategory() != Game::ENVIRONMENT) return;

    // The body's last shape is its feet: a round one rests on anything short of a wall, a flat one only on
    // gentle slopes and only where it touches at its own height.
    const float angle = AngleFromUp(info.normal);
    const physics::Shape* feet = body != nullptr && body->GetNumShapes() > 0 ? body->GetShape(body->GetNumShapes() - 1) : nullptr;
    const bool round = feet != nullptr && feet->GetShapeType() == physics::Shape::ShapeType::CIRCLE;
    const float limit = round ? ROUND_GROUND_ANGLE_LIMIT : Game::GROUND_MOVE_ANGLE_LIMIT;
    const bool ground = std::abs(angle) < limit - physics::Constants::EPSILON &&
                        (round || std::abs(info.hitOffset.y) < GROUND_HIT_OFFSET_LIMIT);
    if (!ground) return;

    // The steepest ground contact of the step gives the angle, whichever way it leans.
    groundContact = true;
    if (std::abs(angle) > std::abs(groundAngle)) groundAngle = angle;
    if (info.other->GetNumShapes() > 0 && IsOneWayLine(info.other->GetShape(0))) isGroundOneWay = true;
}

// --- the level-object operations ---

void Character::Reset() {
    LevelObject::Reset();
    // Characters move: they run every step.
    isStatic = false;
    direction = 1;
    userVelocity = {};
    groundTime = 0.0f;
    airTime = 0.0f;
    ResetEnvironmentContactCheck();
}

void Character::SetupBody() {
    LevelObject::SetupBody();
    body->SetSpeedLimitY(MAX_VERTICAL_SPEED);
    // Through the virtual table, so that a kind's own CollisionCheck hears the contacts.
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void Character::Run(float dt) {
    LevelObject::Run(dt);
    if (needUnspawn) return;

    // The kind acts on what the last physics step found...
    UpdateState(dt);

    // ...the timers count on from it...
    if (groundContact) {
        groundTime += dt;
        airTime = 0.0f;
    } else {
        groundTime = 0.0f;
        airTime += dt;
    }

    // ...and the coming step finds the ground afresh, from the velocity the kind gave itself.
    ResetEnvironmentContactCheck();
    userVelocity = GetVelocity();
}

bool Character::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)damage;
    (void)info;
    return Die();
}

void Character::ResetEnvironmentContactCheck() {
    groundContact = false;
    groundAngle = 0.0f;
    isGroundOneWay = false;
}
