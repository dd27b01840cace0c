/*
 * Aims and throws nets on a timer. PostInit splits the throw speed into its components once the
 * definition's values are in, and CanShoot uses them to predict where net and hero will be when
 * they meet. UpdateState counts down the wait, turns to the hero, and calls ThrowNet if the
 * prediction is good.
 */
#include "actors/NetThrowerEnemy.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/EnemyRules.h"
#include "core/Game.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

void NetThrowerEnemyDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    EnemyRules::ReadDefField(document, "throwSpeed", throwSpeed);
    EnemyRules::ReadDefField(document, "throwAngle", throwAngle);
    EnemyRules::ReadDefField(document, "throwWaitTime", throwWaitTime);
}

// --- set-up ---

void NetThrowerEnemy::Reset() {
    Character::Reset();
    timer = 0.0f;
    gunPointOffset = {};
    displayNode.Reset();
}

void NetThrowerEnemy::SetSceneNode(engine::SceneObject* node) {
    Character::SetSceneNode(node);
    displayNode = EnemyRules::FindDisplay(node);
    engine::SceneObject* display = displayNode.Get();
    // Without a display or a GunPoint child the offset stays zero, and nets start at the thrower's
    // own position.
    if (engine::SceneObject* gun = display != nullptr ? display->FindChild("GunPoint") : nullptr) {
        const engine::Vector3 local = gun->GetTransform().LocalPosition();
        gunPointOffset = {local.x, local.y};
    }
}

void NetThrowerEnemy::SetupBody() {
    Character::SetupBody();
    EnemyRules::SetupMovingBody(*body, CombatRules::GROUND_ENEMY, 1.0f);
}

void NetThrowerEnemy::InitObjectDef(const ObjectDef& definition) {
    Character::InitObjectDef(definition);
    if (const auto* def = dynamic_cast<const NetThrowerEnemyDef*>(&definition)) {
        throwSpeed = def->throwSpeed;
        throwAngle = def->throwAngle;
        throwWaitTime = def->throwWaitTime;
    }
}

void NetThrowerEnemy::PostInit() {
    Character::PostInit();
    const float angle = throwAngle * DEGREES_TO_RADIANS;
    throwSpeedX = throwSpeed * std::cos(angle);
    throwSpeedY = throwSpeed * std::sin(angle);
    const Game* game = Game::Instance();
    const float gravity = game != nullptr ? game->GetGravity() : 0.0f;
    // The time the net takes to its highest point: speed 10 at 30 degrees rises at 5, which under
    // gravity 40 lasts 0.125 seconds. CanShoot refuses later meetings, so without gravity just an
    // immediate one passes.
    throwTime = gravity > 0.0f ? throwSpeedY / gravity : 0.0f;
}

// --- answers ---

bool NetThrowerEnemy::CanShoot(physics::Vector2 p) const {
    const Game* game = Game::Instance();
    if (game == nullptr || !game->IsPlayerPlaying()) return false;
    const float d = position.x + gunPointOffset.x * static_cast<float>(direction) - p.x;
    const float target = game->GetPlayerTargetSpeed();
    float t = 0.0f;
    if (direction == -1) {
        // A net that cannot close in on him never meets him.
        const float closing = target + throwSpeedX;
        if (!(closing > 0.0f)) return false;
        // Thrown left, the net and a hero running right close in with their speeds added: a gap of
        // 10 at speeds 8 and 12 takes 0.5 seconds. Thrown right, it has to catch up, so the speeds
        // are subtracted.
        t = d / closing;
    } else {
        if (throwSpeedX <= target) return false;
        t = -d / (throwSpeedX - target);
    }
    // A negative time means the hero is already past the gun point; the heights are then compared
    // as they are now.
    t = std::max(t, 0.0f);
    if (t > throwTime) return false;
    const float g = game->GetGravity();
    const float n = position.y + gunPointOffset.y + t * throwSpeedY - 0.5f * g * t * t;
    const float vy = game->GetPlayerVelocity().y;
    // The hero's predicted feet do not sink below the thrower's own height, which stands in for
    // the ground.
    const float h = std::max(p.y + vy * t - 0.5f * g * t * t, position.y);
    return h < n && n < h + game->GetPlayerHeight();
}

void NetThrowerEnemy::SetDirection(int value) {
    Character::SetDirection(value);
    EnemyRules::FaceDisplay(displayNode.Get(), value);
}

// --- the step ---

void NetThrowerEnemy::UpdateState(float dt) {
    Character::UpdateState(dt);
    if (timer > 0.0f) {
        timer -= dt;
        return;
    }
    const Game* game = Game::Instance();
    if (game == nullptr) return;
    const physics::Vector2 p = game->GetPlayerPosition();
    // Turning comes before CanShoot, which reads direction for both the gun's side and the choice
    // of formula. During the wait above he does not turn here.
    SetDirection(p.x < position.x ? -1 : 1);
    if (groundContact && CanShoot(p)) ThrowNet();
}

void NetThrowerEnemy::ThrowNet() {
    const float facing = static_cast<float>(direction);
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        const physics::Vector2 at = position + physics::Vector2{gunPointOffset.x * facing, gunPointOffset.y};
        if (LevelObject* net = objects->SpawnLevelObject("Net", at, (throwAngle + 90.0f) * facing, {1.0f, 1.0f}, 0, nullptr)) {
            const float angle = throwAngle * DEGREES_TO_RADIANS;
            net->SetVelocity({throwSpeed * std::cos(angle) * facing, throwSpeed * std::sin(angle)});
        }
    }
    // The wait starts even when no net could be spawned, so a failed throw is not retried in the
    // next step.
    timer = throwWaitTime;
}

// --- touches ---

void NetThrowerEnemy::CollisionCheck(const physics::CollisionInfo& info) {
    Character::CollisionCheck(info);
    EnemyRules::TouchHero(*this, info);
}
