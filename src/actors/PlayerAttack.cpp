/*
 * Decides whether an attack may begin, probes ahead for something to hit, and spawns or hands back
 * what the weapons show and shoot. A missing game, spawner or node ends in false, null or a zero
 * offset, so callers must expect those answers. Transforms from FindDescendant can feed
 * GetNodeOffset and SpawnAttachedEffect, and ReturnEffect also serves the booster auras.
 */
#include "actors/GunBullet.h"
#include "actors/CombatRules.h"
#include "actors/Player.h"
#include "core/Game.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/RayCastInfo.h"
#include "progression/SoundpackDef.h"

// What the six hero kinds' weapons share: when an attack may start, the line of fire, the nodes their weapons
// hang from, and the projectiles and effects they spawn through the spawner.

bool Player::CanStartAttack() const {
    if (attackActionController == nullptr || attackActionController->IsInTransition()) return false;
    // Clip ids are positions in the list PopulateAttackClipInfos fills, where Attack_Idle comes
    // first as 0; from 1 up an attack is playing, and it blocks a new one until its
    // CanCancelAttack event.
    const bool attackPlays = attackActionController->GetCurrentClipId() >= 1;
    return (!attackPlays || canCancelAttack) && !isFastFalling;
}

bool Player::HasEnemiesInRange(physics::Vector2 detectOffset, float range) const {
    Game* game = Game::Instance();
    if (game == nullptr) return false;
    const auto facing = static_cast<float>(direction);
    const physics::Vector2 start = position + detectOffset * facing;
    const physics::Vector2 end = start + physics::Vector2{range * facing, 0.0f};
    physics::RayCastInfo info;
    info.fraction = 1.0f;
    if (!game->RayCast(start, end, CombatRules::HERO_ATTACK_MASK, info) || info.body == nullptr) return false;
    // The ray stops at whatever HERO_ATTACK_MASK admits, but a body outside attackMask still
    // answers false.
    return (info.body->GetCategory() & attackMask) != 0;
}

engine::Transform* Player::FindDescendant(std::string_view nodeName) const {
    const engine::SceneObject* node = GetSceneNode();
    engine::SceneObject* found = node != nullptr ? node->FindDeep(nodeName) : nullptr;
    return found != nullptr ? &found->GetTransform() : nullptr;
}

physics::Vector2 Player::GetNodeOffset(const engine::Transform* node) const {
    const engine::Transform* own = GetTransform();
    if (node == nullptr || own == nullptr) return {};
    // Node at (5, 3) and hero at (4, 1) give (1, 2); depth is dropped.
    const engine::Vector3 offset = node->Position() - own->Position();
    return {offset.x, offset.y};
}

engine::SceneObject* Player::SpawnAttachedEffect(std::string_view effectName, engine::Transform* parent) const {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    engine::SceneObject* effect = objects != nullptr ? objects->SpawnSceneNode(effectName, parent) : nullptr;
    if (effect == nullptr) return nullptr;
    engine::Transform& t = effect->GetTransform();
    // Clearing the local pose puts the effect exactly on its parent, whatever pose it came with.
    t.SetLocalPosition({});
    t.SetLocalRotation(0.0f);
    t.SetLocalScale(engine::Vector3::One());
    return effect;
}

void Player::ReturnEffect(engine::Ref<engine::SceneObject>& effect) {
    engine::SceneObject* node = effect.Get();
    // Emptied before the null test, so the caller's reference never outlives the node and a
    // repeated call does nothing; UpdateShield relies on this.
    effect.Reset();
    if (node == nullptr) return;
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        objects->DestroySceneNode(node);
    } else {
        node->Destroy();
    }
}

void Player::TriggerEffect(engine::SceneObject* effect, std::string_view trigger) {
    auto* machine = effect != nullptr ? effect->GetComponentInChildren<engine::Animator>(true) : nullptr;
    if (machine != nullptr) machine->SetTrigger(trigger);
}

GunBullet* Player::SpawnGunBullet(const std::string& templateName, physics::Vector2 at) const {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    LevelObject* spawned = objects != nullptr ? objects->SpawnLevelObject(templateName, at) : nullptr;
    // The cast passes null through, so a failed spawn and an object of another type share the
    // branch below.
    auto* shot = dynamic_cast<GunBullet*>(spawned);
    if (shot == nullptr) {
        // A weapon whose data names no projectile misses this shot; the next one tries again.
        engine::Log::Warning("[Player] " + name + ": \"" + templateName + "\" is no projectile; the shot is skipped");
        // An object of the wrong type already exists by now and must be given up, or it would stay
        // behind.
        if (spawned != nullptr) spawned->MarkUnspawn();
        return nullptr;
    }
    shot->SetImpactSound(GetImpactSound());
    return shot;
}

void Player::PlayShootSound() {
    if (soundPack) PlaySFX(soundPack->shoot, SoundDefine::GroupName::PlayerShooting);
}

const SoundDefine::SoundInfo& Player::GetImpactSound() const {
    // Static, because the function returns a reference that must outlive the call.
    static const SoundDefine::SoundInfo none;
    return soundPack ? soundPack->impactWeaponHitObstacle : none;
}
