/*
 * Turns a readiness check into bullets by way of the animation. UpdateAttackControl requests the
 * "Shoot" attack, and the animation event of the same name comes back through
 * ProcessAnimationEvent to Shoot, which spawns the bullets. The dash functions switch
 * hasTripleBullet, which both the readiness check and Shoot read.
 */
#include "actors/Commando.h"

#include <cmath>
#include <numbers>

#include "actors/GunBullet.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;

// Rotates counterclockwise for positive degrees: (1, 0) turned by 25 becomes about (0.91, 0.42).
physics::Vector2 Turned(physics::Vector2 v, float degrees) {
    const float a = degrees * DEGREES_TO_RADIANS;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void Commando::Reset() {
    Player::Reset();
    hasTripleBullet = false;
    gunShakePhase = 0.0f;
    weapon.fireTimer = 0.0f;
    gunPointNode.Reset();
    nozzleObject.Reset();
}

void Commando::SetSceneNode(engine::SceneObject* node) {
    Player::SetSceneNode(node);
    engine::Transform* gunPoint = FindDescendant("GunPoint");
    gunPointNode = gunPoint != nullptr ? &gunPoint->Owner() : nullptr;
    // The flash hangs on the gun point, so a model without that node gets none.
    if (gunPoint != nullptr) nozzleObject = SpawnAttachedEffect("Nozzle_Flash", gunPoint);
}

void Commando::InitObjectDef(const ObjectDef& definition) {
    Player::InitObjectDef(definition);
    // The weapon and the shake angle are read through this object, not from the definition, so the
    // base call must come first.
    weapon.Read(*this);
    gunShakeAngle = GetObjectPropertyAsFloat("GunShakeAngle");
}

void Commando::Unspawn() {
    Player::Unspawn();
    ReturnEffect(nozzleObject);
}

void Commando::PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) {
    Player::PopulateAttackClipInfos(clipInfos, mapping);
    const auto found = mapping.find("Shoot");
    clipInfos.push_back({"Shoot", found != mapping.end() ? found->second : nullptr});
}

bool Commando::ProcessAnimationEvent(const std::string& eventName, const std::string& parameter) {
    if (Player::ProcessAnimationEvent(eventName, parameter)) return true;
    if (eventName != "Shoot") return false;
    Shoot();
    return true;
}

void Commando::StartReincarnateDrop() {
    Player::StartReincarnateDrop();
    TriggerEffect(nozzleObject.Get(), "Shoot");
}

void Commando::StartDash(float time, int type) {
    // Read before the base call, which may change the answer. A dash begun during another one
    // brings no triple shot.
    const bool wasDashing = IsDashing();
    Player::StartDash(time, type);
    if (!wasDashing && type == 0) hasTripleBullet = true;
}

void Commando::EndDash() {
    // Saved before the base call ends the dash, as dashType may not outlast it.
    const bool ownDash = dashType == 0;
    Player::EndDash();
    if (ownDash) hasTripleBullet = false;
}

void Commando::UpdateAttackControl(float dt) {
    weapon.Tick(dt);
    // A full turn per second: a step of 0.25 s adds a quarter turn. Wrapping keeps the phase small
    // and so precise.
    gunShakePhase = std::fmod(gunShakePhase + dt * TWO_PI, TWO_PI);
    // In his dash he fires blind.
    if (weapon.IsReady(*this, !hasTripleBullet)) SetAttackName("Shoot", true);
}

void Commando::Shoot() {
    const auto facing = static_cast<float>(direction);
    const physics::Vector2 at = position + GetNodeOffset(gunPointNode ? &gunPointNode->GetTransform() : nullptr);
    // Comes before the spawn, so a shot whose bullet could not be spawned still counts as fired.
    weapon.Fired();
    GunBullet* bullet = SpawnGunBullet(weapon.bulletPath, at);
    if (bullet == nullptr) return;
    bullet->SetDamage(GetFinalDamage(attackDamage));
    const float aim = std::sin(gunShakePhase) * gunShakeAngle * DEGREES_TO_RADIANS;
    // Facing flips x alone, so an upward sway stays upward on both sides. With a shake angle of 10
    // and the phase at a quarter turn, the aim is 10 degrees up.
    const physics::Vector2 aimed{std::cos(aim) * facing, std::sin(aim)};
    bullet->SetDirection(aimed);
    bullet->SetRange(weapon.fireRange);
    if (hasTripleBullet) {
        bullet->SetLifetime(TRIPLE_BULLET_LIFETIME);
        // The side bullets keep a shot's plain damage.
        for (const float turn : {TRIPLE_BULLET_ANGLE, -TRIPLE_BULLET_ANGLE}) {
            GunBullet* side = SpawnGunBullet(weapon.bulletPath, at);
            if (side == nullptr) continue;
            side->SetDirection(Turned(aimed, turn));
            side->SetLifetime(TRIPLE_BULLET_LIFETIME);
        }
    }
    PlayShootSound();
    TriggerEffect(nozzleObject.Get(), "Shoot");
}
