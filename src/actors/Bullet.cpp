/*
 * Sets up a plain projectile body without gravity and holds the shared rule for what a hero's shot
 * hurts. HitWithHeroShot sorts a contact by the other body's category, and its result tells the
 * caller whether the shot struck something.
 */
#include "actors/Bullet.h"

#include <nlohmann/json.hpp>

#include "actors/Character.h"
#include "actors/CombatRules.h"
#include "core/Game.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "progression/SoundMgr.h"

void BulletDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    // A missing key keeps the field's present value; one of the wrong type throws.
    lifetime = document.value("lifetime", lifetime);
    explosionPath = document.value("explosionPath", explosionPath);
}

void Bullet::Reset() {
    LevelObject::Reset();
    isStatic = false;
    explosionPath.clear();
    damage = 1;
}

void Bullet::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    // With any other definition type the path stays empty, as Reset left it.
    if (const auto* own = dynamic_cast<const BulletDef*>(&definition)) explosionPath = own->explosionPath;
}

void Bullet::SetupBody() {
    LevelObject::SetupBody();
    CombatRules::Apply(*body, CombatRules::HERO_SHOT);
    body->SetStatic(false);
    body->SetGravityScale(0.0f);
    body->SetMass(CombatRules::HERO_SHOT_MASS);
}

bool HitWithHeroShot(const physics::CollisionInfo& info, int damage, const SoundDefine::SoundInfo& impactSound) {
    if (info.other == nullptr) return false;
    const int category = info.other->GetCategory();
    // Obstacles and enemies belong to level objects; ground and the like are never looked into.
    auto* target = static_cast<LevelObject*>(info.other->GetUserData());
    if ((category & Game::OBSTACLE) != 0) {
        if (target != nullptr) target->GetHit(damage, info);
        if (!impactSound.name.empty()) SoundMgr::Instance().PlaySFX(impactSound, SoundDefine::GroupName::WeaponHitObstacle);
        return true;
    }
    // Obstacles are matched by bit, but an enemy's category must equal ENEMY exactly.
    if (category != Game::ENEMY) return false;
    // An enemy body without a Character takes no damage but still counts as struck.
    if (auto* character = dynamic_cast<Character*>(target)) character->GetHit(damage, info);
    return true;
}
