/*
 * Runs a hero's two guns and his dash beam. Outside a dash, UpdateAttackControl only names the
 * "Shoot" attack once the weapon is ready; the bullet leaves later, when that clip's event returns
 * through ProcessAnimationEvent to Shoot. In a dash, laserTimer calls SpawnLaserBeam instead, and
 * PostRun carries the living beam along with his body. Scene objects are held as Refs, filled by
 * SetSceneNode and emptied by Reset.
 */
#include "actors/RoboCop.h"

#include <cmath>

#include "actors/GunBullet.h"
#include "actors/LaserBeam.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"

namespace {

constexpr const char* GUN_POINT_NAMES[2] = {"GunPointRight", "GunPointLeft"};

// A node that was not found becomes an empty Ref, which callers later turn back into a null
// transform for GetNodeOffset.
engine::Ref<engine::SceneObject> OwnerOf(engine::Transform* node) {
    return node != nullptr ? &node->Owner() : nullptr;
}

}  // namespace

void RoboCop::Reset() {
    Player::Reset();
    laserTimer = 0.0f;
    weapon.fireTimer = 0.0f;
    for (auto& node : gunPointNodes) node.Reset();
    for (auto& flash : nozzleObjects) flash.Reset();
    laserBeam.Reset();
    laserPointNode.Reset();
}

void RoboCop::SetSceneNode(engine::SceneObject* node) {
    Player::SetSceneNode(node);
    for (std::size_t i = 0; i < gunPointNodes.size(); ++i) {
        engine::Transform* gunPoint = FindDescendant(GUN_POINT_NAMES[i]);
        gunPointNodes[i] = OwnerOf(gunPoint);
        // The index pairs each gun with its own flash; without a gun point there is nothing to
        // attach one to.
        if (gunPoint != nullptr) nozzleObjects[i] = SpawnAttachedEffect("Nozzle_Flash_Robocop", gunPoint);
    }
    laserPointNode = OwnerOf(FindDescendant("LaserPoint"));
}

void RoboCop::InitObjectDef(const ObjectDef& definition) {
    Player::InitObjectDef(definition);
    weapon.Read(*this);
}

void RoboCop::Unspawn() {
    Player::Unspawn();
    for (auto& flash : nozzleObjects) ReturnEffect(flash);
    // The beam is a level object of its own, so it has to be marked too or it would outlast him.
    if (LevelObject* beam = laserBeam.Get()) beam->MarkUnspawn();
    laserBeam.Reset();
}

// Null when the Ref is empty and also when it holds something other than a LaserBeam.
LaserBeam* RoboCop::GetLaserBeam() const { return dynamic_cast<LaserBeam*>(laserBeam.Get()); }

engine::SceneObject* RoboCop::GetNozzleObject(int gunIndex) const {
    return gunIndex >= 0 && gunIndex < 2 ? nozzleObjects[static_cast<std::size_t>(gunIndex)].Get() : nullptr;
}

void RoboCop::PostRun(float dt) {
    Player::PostRun(dt);
    LaserBeam* beam = GetLaserBeam();
    if (beam == nullptr) {
        laserBeam.Reset();
        return;
    }
    // A beam already on its way out is let go, so it is not moved again.
    if (beam->NeedUnspawn()) {
        laserBeam.Reset();
        return;
    }
    if (body == nullptr) return;
    const engine::SceneObject* point = laserPointNode.Get();
    beam->SyncState(body->GetPosition() + GetNodeOffset(point != nullptr ? &point->GetTransform() : nullptr),
                    body->GetVelocity());
}

void RoboCop::PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) {
    Player::PopulateAttackClipInfos(clipInfos, mapping);
    const auto found = mapping.find("Shoot");
    clipInfos.push_back({"Shoot", found != mapping.end() ? found->second : nullptr});
}

bool RoboCop::ProcessAnimationEvent(const std::string& eventName, const std::string& parameter) {
    // The base has first claim on an event; only what it leaves is checked for "Shoot".
    if (Player::ProcessAnimationEvent(eventName, parameter)) return true;
    if (eventName != "Shoot") return false;
    // A parameter that is not a number means gun 0.
    Shoot(ParseInt(parameter).value_or(0));
    return true;
}

void RoboCop::StartDash(float time, int type) {
    const bool wasDashing = IsDashing();
    Player::StartDash(time, type);
    // Starts at 1.45, so the first beam comes 0.05 s into the dash. A dash begun during another
    // leaves the clock running.
    if (!wasDashing && type == 0) laserTimer = LASER_PERIOD - LASER_OFFSET_TIME;
}

void RoboCop::UpdateAttackControl(float dt) {
    if (IsDashing()) {
        // His dash fires the beam on its own clock, and no bullets.
        laserTimer += dt;
        if (laserTimer >= LASER_PERIOD) {
            // Keeps the overshoot so the rhythm does not drift: 1.51 becomes 0.01. A step longer
            // than several periods still gives one beam.
            laserTimer = std::fmod(laserTimer, LASER_PERIOD);
            SpawnLaserBeam();
        }
        return;
    }
    weapon.Tick(dt);
    if (weapon.IsReady(*this, true)) SetAttackName("Shoot", true);
}

void RoboCop::Shoot(int gunIndex) {
    if (gunIndex < 0 || gunIndex > 1) {
        engine::Log::Warning("[RoboCop] " + name + ": no gun " + std::to_string(gunIndex) + "; gun 0 fires");
        gunIndex = 0;
    }
    const auto i = static_cast<std::size_t>(gunIndex);
    const engine::SceneObject* gunPoint = gunPointNodes[i].Get();
    const physics::Vector2 at = position + GetNodeOffset(gunPoint != nullptr ? &gunPoint->GetTransform() : nullptr);
    // Called before the spawn is known to work, so a failed bullet still counts as a shot.
    weapon.Fired();
    GunBullet* bullet = SpawnGunBullet(weapon.bulletPath, at);
    if (bullet == nullptr) return;
    bullet->SetDamage(GetFinalDamage(attackDamage));
    bullet->SetDirection({static_cast<float>(direction), 0.0f});
    bullet->SetRange(weapon.fireRange);
    PlayShootSound();
    TriggerEffect(nozzleObjects[i].Get(), "Shoot");
}

void RoboCop::SpawnLaserBeam() {
    // He owns one beam at a time, so the old one goes before a new one is made.
    if (LevelObject* old = laserBeam.Get()) old->MarkUnspawn();
    laserBeam.Reset();
    ObjectSpawner* objects = ObjectSpawner::Instance();
    if (objects == nullptr) return;
    const engine::SceneObject* point = laserPointNode.Get();
    LevelObject* spawned =
        objects->SpawnLevelObject("LaserBeam", position + GetNodeOffset(point != nullptr ? &point->GetTransform() : nullptr));
    auto* beam = dynamic_cast<LaserBeam*>(spawned);
    if (beam == nullptr) {
        engine::Log::Warning("[RoboCop] " + name + ": \"LaserBeam\" is no beam; the beam is skipped");
        // Something was spawned under that name but is no beam; nobody would keep it, so it is
        // sent away.
        if (spawned != nullptr) spawned->MarkUnspawn();
        return;
    }
    laserBeam = beam;
    beam->SetDamage(GetFinalDamage(attackDamage));
    beam->SetImpactSound(GetImpactSound());
}
