/*
 * Carries a booster from its definition to its effect on the hero. ReadFields takes the numbers
 * from JSON and InitObjectDef copies them into the object; the body's callback then leads through
 * CollisionCheck to Collected, where the base marks the object for removal and the kind starts its
 * effect. Until then Run moves a power-up that was thrown or sent to the hero. The body is kept
 * among the static ones at rest and among the dynamic ones in flight.
 */
#include "actors/PowerUp.h"

#include <nlohmann/json.hpp>

#include "actors/PickupMotion.h"
#include "actors/Player.h"
#include "core/Game.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"

namespace {

// A number member of a definition; an absent one keeps the default, as every definition field does.
void ReadNumber(const nlohmann::json& document, const char* key, float& field) {
    // A member of another type, such as the text "5", is skipped like an absent one and does not
    // throw.
    if (const auto it = document.find(key); it != document.end() && it->is_number()) field = it->get<float>();
}

void PlaySound(SoundDefine::SCENENODE sound) { SoundMgr::Instance().PlaySFX_SceneNode(sound); }

}  // namespace

// --- the base ---

void PowerUp::Reset() {
    LevelObject::Reset();
    // Power-ups move when thrown or pulled, so they run every step although their bodies start among the static
    // ones.
    isStatic = false;
    burstTime = 0.0f;
    lockToPlayer = false;
    lockPlayerSpeed = 0.0f;
}

void PowerUp::SetupBody() {
    LevelObject::SetupBody();
    body->SetCategory(Game::PICKUP);
    body->SetMask(Game::PLAYER);
    body->SetSensor(true);
    body->SetStatic(true);
    body->SetMass(0.01f);
    body->SetFriction(1.0f);
    // The callback holds a bare pointer to this object, so the body must not report contacts after
    // the object is gone.
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void PowerUp::Run(float dt) {
    LevelObject::Run(dt);
    if (body == nullptr) return;
    // Flying to the hero is all it does; once he is dead it keeps its last velocity.
    if (lockToPlayer && PickupMotion::FlyToHero(*body, position, lockPlayerSpeed)) return;
    if (burstTime > 0.0f) {
        burstTime -= dt;
        if (burstTime <= 0.0f) {
            burstTime = 0.0f;
            // Undoes what SetBurst changed: gravity, velocity, height limit, mask and tree. A
            // setting added there needs its reverse here, and restoring the mask is what lets the
            // hero collect it again.
            body->SetGravityScale(0.0f);
            body->SetVelocity({});
            body->UnsetLimitY();
            body->SetMask(Game::PLAYER);
            PickupMotion::ToStaticTree(body);
        }
    }
}

// Only records the pull and moves the body to the dynamic tree; the flight itself is done by Run
// on each step.
void PowerUp::SetLockToPlayer(float speed) {
    lockToPlayer = true;
    lockPlayerSpeed = speed;
    PickupMotion::ToDynamicTree(body);
}

void PowerUp::SetBurst(float velocityX, float velocityY) {
    if (body == nullptr) return;
    body->SetGravityScale(1.0f);
    body->SetVelocity({velocityX, velocityY});
    body->SetLimitY(position.y, 100.0f);
    // With an empty mask the hero cannot collect it while it is still being thrown out.
    body->SetMask(0);
    const Game* game = Game::Instance();
    const float gravity = game != nullptr ? game->GetGravity() : Game::GRAVITY;
    // The time a throw takes to rise and fall back to its starting height, twice the upward speed
    // over gravity: a speed of 10 under a gravity of 20 lasts 1. Zero gravity is kept out of the
    // division.
    burstTime = gravity != 0.0f ? 2.0f * velocityY / gravity : 0.0f;
    PickupMotion::ToDynamicTree(body);
}

void PowerUp::CollisionCheck(const physics::CollisionInfo& info) {
    // One already marked for removal is passed over, so a further contact before it goes does not
    // apply the effect twice.
    if (needUnspawn || info.other == nullptr || info.other->GetCategory() != Game::PLAYER) return;
    // The user data is an untyped pointer, so it is first cast back to LevelObject, which a body
    // of the PLAYER category must therefore carry; only then can the dynamic cast test for a hero.
    auto* hero = dynamic_cast<Player*>(static_cast<LevelObject*>(info.other->GetUserData()));
    if (hero != nullptr) Collected(*hero);
}

// The kinds call this first and read their own fields afterwards, so it may mark the object for
// removal but must not release it.
void PowerUp::Collected(Player& hero) {
    (void)hero;
    if (Game* game = Game::Instance()) game->NotifyCollectPowerUp();
    MarkUnspawn();
}

// --- the kinds ---

void ShieldDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadNumber(document, "shieldTime", shieldTime);
}

void Shield::InitObjectDef(const ObjectDef& definition) {
    PowerUp::InitObjectDef(definition);
    // A definition of another class leaves the time at its default of zero. The other kinds treat
    // their definitions in the same way.
    if (const auto* def = dynamic_cast<const ShieldDef*>(&definition)) shieldTime = def->shieldTime;
}

void Shield::Collected(Player& hero) {
    PowerUp::Collected(hero);
    // If he is already invincible, the longer of the two times counts.
    hero.StartInvincible(shieldTime);
    PlaySound(SoundDefine::SCENENODE::COLLECTED_SHIELD);
}

void MagnetDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadNumber(document, "medalLockRadius", medalLockRadius);
    ReadNumber(document, "medalLockTime", medalLockTime);
}

void Magnet::InitObjectDef(const ObjectDef& definition) {
    PowerUp::InitObjectDef(definition);
    // The pull speed comes from the game's constant, not from the definition, and replaces the
    // field's default.
    medalLockSpeed = Game::MAGNET_MEDAL_LOCK_SPEED;
    if (const auto* def = dynamic_cast<const MagnetDef*>(&definition)) {
        medalLockRadius = def->medalLockRadius;
        medalLockTime = def->medalLockTime;
    }
}

void Magnet::Collected(Player& hero) {
    PowerUp::Collected(hero);
    hero.StartMedalLock(medalLockRadius, medalLockSpeed, medalLockTime);
    PlaySound(SoundDefine::SCENENODE::COLLECTED_MAGNET);
}

void RocketBoosterDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadNumber(document, "boostSpeed", boostSpeed);
    ReadNumber(document, "boostTime", boostTime);
}

void RocketBooster::InitObjectDef(const ObjectDef& definition) {
    PowerUp::InitObjectDef(definition);
    if (const auto* def = dynamic_cast<const RocketBoosterDef*>(&definition)) {
        boostTime = def->boostTime;
        boostSpeed = def->boostSpeed;
    }
}

void RocketBooster::Collected(Player& hero) {
    PowerUp::Collected(hero);
    hero.StartSpeedBoost(boostSpeed, boostTime);
    // The invincibility is given the boost's own time, so it covers the whole boost; a longer one
    // already running is not shortened.
    hero.StartInvincible(boostTime);
}

void DamageMultiplierDef::ReadFields(const nlohmann::json& document) {
    // An absent multiplier stays at 1, so a document with only a time of 10 gives a bonus of 1 for
    // 10. The medal kind reads the same two keys.
    ObjectDef::ReadFields(document);
    ReadNumber(document, "multiplier", multiplier);
    ReadNumber(document, "time", time);
}

void DamageMultiplier::InitObjectDef(const ObjectDef& definition) {
    PowerUp::InitObjectDef(definition);
    if (const auto* def = dynamic_cast<const DamageMultiplierDef*>(&definition)) {
        multiplier = def->multiplier;
        time = def->time;
    }
}

void DamageMultiplier::Collected(Player& hero) {
    PowerUp::Collected(hero);
    hero.StartDamageBonus(multiplier, time);
}

void MedalMultiplierDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadNumber(document, "multiplier", multiplier);
    ReadNumber(document, "time", time);
}

void MedalMultiplier::InitObjectDef(const ObjectDef& definition) {
    PowerUp::InitObjectDef(definition);
    if (const auto* def = dynamic_cast<const MedalMultiplierDef*>(&definition)) {
        multiplier = def->multiplier;
        time = def->time;
    }
}

void MedalMultiplier::Collected(Player& hero) {
    // The base runs first here too, so the pickup is reported to the game before the bonus starts.
    PowerUp::Collected(hero);
    hero.StartMedalBonus(multiplier, time);
}

void FrenzyBoosterDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadNumber(document, "frenzyTime", frenzyTime);
}

void FrenzyBooster::InitObjectDef(const ObjectDef& definition) {
    PowerUp::InitObjectDef(definition);
    if (const auto* def = dynamic_cast<const FrenzyBoosterDef*>(&definition)) frenzyTime = def->frenzyTime;
}

void FrenzyBooster::Collected(Player& hero) {
    PowerUp::Collected(hero);
    // The icon's flight starts from the bubble's place, still readable because the object has only
    // been marked for removal.
    hero.StartFrenzy(frenzyTime, IconStart());
    // Of the kinds here, this is the only one that also enters its pickup in the run record.
    RunRecord::Instance().RecordPowerUp(RecordElement::GET_FRENZY);
    PlaySound(SoundDefine::SCENENODE::COLLECTED_FRENZY);
}
