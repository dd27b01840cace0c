/*
 * Turns attack timing into bullets by way of the animation clip. UpdateAttackControl ticks the
 * weapon and, once it is ready, only names the "Shoot" attack; the bullet leaves later, when a
 * "Shoot" event of the clip reaches ProcessAnimationEvent and, through it, Shoot. The muzzle
 * position comes from the gun nodes that SetSceneNode looked up, and the weapon's values from
 * InitObjectDef.
 */
#include "actors/Agent.h"

#include <cmath>
#include <numbers>

#include "actors/GunBullet.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr const char* GUN_POINT_NAMES[2] = {"GunPointLeft", "GunPointRight"};
constexpr float DEGREES_TO_RADIANS = std::numbers::pi_v<float> / 180.0f;

}  // namespace

void Agent::Reset() {
    Player::Reset();
    weapon.fireTimer = 0.0f;
    for (auto& node : gunPointNodes) node.Reset();
}

void Agent::SetSceneNode(engine::SceneObject* node) {
    Player::SetSceneNode(node);
    for (std::size_t i = 0; i < gunPointNodes.size(); ++i) {
        engine::Transform* gunPoint = FindDescendant(GUN_POINT_NAMES[i]);
        // A gun point that isn't found empties its slot, so no node of an earlier scene node stays
        // behind.
        gunPointNodes[i] = gunPoint != nullptr ? &gunPoint->Owner() : nullptr;
    }
}

void Agent::InitObjectDef(const ObjectDef& definition) {
    Player::InitObjectDef(definition);
    weapon.Read(*this);
}

void Agent::PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) {
    Player::PopulateAttackClipInfos(clipInfos, mapping);
    const auto found = mapping.find("Shoot");
    // The clip is listed even when the mapping has no entry for it, then with null extra info.
    clipInfos.push_back({"Shoot", found != mapping.end() ? found->second : nullptr});
}

bool Agent::ProcessAnimationEvent(const std::string& eventName, const std::string& parameter) {
    if (Player::ProcessAnimationEvent(eventName, parameter)) return true;
    if (eventName != "Shoot") return false;
    // A parameter that doesn't parse as a number fires shot 0.
    Shoot(ParseInt(parameter).value_or(0));
    return true;
}

void Agent::UpdateAttackControl(float dt) {
    weapon.Tick(dt);
    if (weapon.IsReady(*this, true)) SetAttackName("Shoot", true);
}

void Agent::Shoot(int shotIndex) {
    if (shotIndex < 0) {
        engine::Log::Warning("[Agent] " + name + ": no shot " + std::to_string(shotIndex) + "; shot 0 fires");
        shotIndex = 0;
    }
    const engine::SceneObject* gunPoint = gunPointNodes[static_cast<std::size_t>(shotIndex % 2)].Get();
    const engine::Transform* gun = gunPoint != nullptr ? &gunPoint->GetTransform() : nullptr;
    // Counted before the spawn, so a shot whose bullet fails to spawn still counts as fired.
    weapon.Fired();
    GunBullet* bullet = SpawnGunBullet(weapon.bulletPath, position + GetNodeOffset(gun));
    if (bullet == nullptr) return;
    bullet->SetDamage(GetFinalDamage(attackDamage));
    const auto facing = static_cast<float>(direction);
    if (shotIndex < 2) {
        bullet->SetDirection({facing, 0.0f});
        bullet->SetRange(weapon.fireRange);
    } else {
        // Where the gun points now, the clip having swung it.
        const float angle = (gun != nullptr ? gun->Rotation() : 0.0f) * DEGREES_TO_RADIANS;
        // Facing flips both components: at 30 degrees, facing -1 turns (0.87, 0.5) into (-0.87,
        // -0.5).
        bullet->SetDirection(physics::Vector2{std::cos(angle), std::sin(angle)} * facing);
        bullet->SetLifetime(AIMED_SHOT_LIFETIME);
    }
    bullet->SetGoThrough(true);
    PlayShootSound();
}
