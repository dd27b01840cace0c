/*
 * Makes a platform that carries characters until their summed push reaches fallImpulse, and then
 * lets it drop. CollisionCheck adds up the force of the contacts in contactForce; Run turns that
 * sum into impulse, adds it to curImpulse and clears it for the next step. curImpulse does not
 * fade, so stepping off only pauses the count and several short visits add up.
 */
#include "actors/FallingPlatform.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "actors/Character.h"
#include "core/Game.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

void FallingPlatform::Reset() {
    LevelObject::Reset();
    // Stepped every step, so that it can gather the push of what stands on it.
    isStatic = false;
    curImpulse = 0.0f;
    isFalling = false;
    contactForce = 0.0f;
}

void FallingPlatform::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    if (const auto* def = dynamic_cast<const FallingPlatformDef*>(&definition)) fallImpulse = def->fallImpulse;
}

void FallingPlatform::SetupBody() {
    LevelObject::SetupBody();
    body->SetCategory(Game::ENVIRONMENT);
    body->SetMask(Game::PLAYER | Game::ENEMY);
    body->SetStatic(false);
    // No mass yet: nothing that lands on it moves it until it gives way.
    body->SetMass(0.0f);
    body->SetGravityScale(0.0f);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void FallingPlatform::CollisionCheck(const physics::CollisionInfo& info) {
    if (isFalling || info.other == nullptr) return;
    // The cast relies on the user data being a LevelObject or null; null and objects that are not
    // characters both end at the next check.
    const auto* character = dynamic_cast<const Character*>(static_cast<LevelObject*>(info.other->GetUserData()));
    if (character == nullptr) return;
    const physics::Vector2 velocity = character->GetUserVelocity();
    // A character on its way up pushes nothing down.
    if (velocity.y > 0.0f) return;
    const Game* game = Game::Instance();
    const float gravity = game != nullptr ? game->GetGravity() : Game::GRAVITY;
    // At speed 4, mass 2 and a gravity of 20 the push is (4 * 2.5 + 20) * 2 = 60. A step of 0.02
    // seconds adds 1.2 to curImpulse, so a fallImpulse of 30 lasts about 25 steps.
    contactForce += (std::abs(velocity.x) * MOVING_IMPULSE_SCALE + gravity) * character->GetUserMass();
}

void FallingPlatform::Run(float dt) {
    LevelObject::Run(dt);
    if (isFalling) return;
    curImpulse += contactForce * dt;
    // A fallImpulse of 0 is met by the starting 0, so such a platform gives way in its first step
    // with nobody on it.
    if (curImpulse >= fallImpulse && body != nullptr) {
        isFalling = true;
        body->SetMass(FALLING_MASS);
        body->SetGravityScale(1.0f);
    }
    // Without this the same contacts would be counted again in each later step.
    contactForce = 0.0f;
}

void FallingPlatformDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    if (const auto it = document.find("fallImpulse"); it != document.end() && it->is_number()) {
        fallImpulse = it->get<float>();
    }
}
