/*
 * Runs a blast whose damage area follows its animation. PostInit gives it a body with one box,
 * SetupBody leaves that body switched off, and Run copies the HitBoxHolder's switch and size onto
 * it in each step. Contacts arrive in CollisionCheck, which deals the damage and counts the kills,
 * and Run reports the count when the scene node goes inactive. SetupBody puts the side back to
 * ENEMIES, so SetMode(PLAYER) must come after it.
 */
#include "actors/Explosion.h"

#include <nlohmann/json.hpp>

#include "actors/Character.h"
#include "actors/CombatRules.h"
#include "actors/HitBoxHolder.h"
#include "actors/Medal.h"
#include "core/Game.h"
#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Shape.h"
#include "progression/SoundMgr.h"

namespace {

// The box a blast starts with, before its clip first draws one.
constexpr physics::Vector2 START_MIN{-1.0f, -1.0f};
constexpr physics::Vector2 START_MAX{1.0f, 1.0f};

}  // namespace

void ExplosionDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    if (const auto it = document.find("explosionSFX"); it != document.end()) {
        explosionSFX = ReadSceneNodeSound(*it, explosionSFX);
    }
}

void Explosion::Reset() {
    LevelObject::Reset();
    isStatic = false;
    hitBox.Reset();
    applyDamageMask = CombatRules::ENEMY_EXPLOSION.mask;
    damage = 1;
    // Dropping both callbacks keeps a reused blast from reporting its kills to whoever registered
    // for the previous one.
    resultCallback = nullptr;
    killCallback = nullptr;
    numKilled = 0;
    explosionSFX = SoundDefine::SCENENODE::EXPLOSION;
    oldMin = START_MIN;
    oldMax = START_MAX;
    mode = EMODE::ENEMIES;
}

void Explosion::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    if (const auto* own = dynamic_cast<const ExplosionDef*>(&definition)) explosionSFX = own->explosionSFX;
}

// The sound goes off here, so InitObjectDef has to run first; otherwise the default that Reset
// restored is heard instead of the definition's.
void Explosion::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    hitBox = node != nullptr ? node->GetComponent<HitBoxHolder>() : nullptr;
    SoundMgr::Instance().PlaySFX_SceneNode(explosionSFX, false, false);
}

void Explosion::PostInit() {
    LevelObject::PostInit();
    // The definition lists no shapes: the blast's one box is its own, resized by its clip.
    Game* game = Game::Instance();
    if (game == nullptr) return;
    physics::Body* made = game->GetBody();
    physics::Shape* box = made != nullptr ? game->GetShape() : nullptr;
    if (box == nullptr) {
        // A body without a box is of no use, so it goes back to the game. The blast then has no
        // body: Run still waits for the clip to end, but nothing is hit.
        if (made != nullptr) game->ReturnBody(made);
        return;
    }
    made->Setup();
    box->SetupBox(START_MIN, START_MAX, 0.0f);
    // These must mirror the size the box really has, because Run resizes it only when the holder
    // differs from them.
    oldMin = START_MIN;
    oldMax = START_MAX;
    made->AddShape(box);
    SetBody(made);
}

void Explosion::SetupBody() {
    LevelObject::SetupBody();
    // Nothing is hurt before the clip switches the box on.
    body->SetEnabled(false);
    body->SetSensor(true);
    body->SetStatic(false);
    // The body is not static, so without this gravity would pull the blast away from where it went
    // off.
    body->SetGravityScale(0.0f);
    SetMode(EMODE::ENEMIES);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

// The side is stored in two places, the body's filter and applyDamageMask, which CollisionCheck
// tests again. Change it only through here, so that the two agree. Without a body only the mask
// and the mode change.
void Explosion::SetMode(EMODE value) {
    mode = value;
    const CombatRules::CollisionFilter filter =
        value == EMODE::PLAYER ? CombatRules::HERO_EXPLOSION : CombatRules::ENEMY_EXPLOSION;
    applyDamageMask = filter.mask;
    if (body != nullptr) CombatRules::Apply(*body, filter);
}

void Explosion::Run(float dt) {
    LevelObject::Run(dt);
    if (needUnspawn) return;
    const engine::SceneObject* node = GetSceneNode();
    if (node == nullptr || !node->ActiveSelf()) {
        // The clip has played out and switched the blast off.
        MarkUnspawn();
        // Reported once, since the mark just set makes later steps return early. A blast marked
        // for unspawning in some other way takes that early return too, and its result callback
        // never runs.
        if (resultCallback) resultCallback(numKilled);
        return;
    }
    if (body == nullptr) return;
    const HitBoxHolder* holder = hitBox.Get();
    const bool enabled = holder != nullptr && holder->isEnabled;
    // Copied in both directions, on and off. While the box is off its size is not followed; the
    // first step with it on catches up before going on.
    body->SetEnabled(enabled);
    if (!enabled) return;
    if (holder->min != oldMin || holder->max != oldMax) {
        oldMin = holder->min;
        oldMax = holder->max;
        if (!body->GetShapes().empty()) body->GetShapes().front()->UpdateBox(oldMin, oldMax);
    }
}

void Explosion::CollisionCheck(const physics::CollisionInfo& info) {
    // Every step counts: whatever stays inside an open box is hit again.
    if (needUnspawn || info.other == nullptr) return;
    const int category = info.other->GetCategory();
    if ((category & applyDamageMask) == 0) return;
    // Only the hurt side's bodies get here, and every one of them belongs to a level object.
    auto* target = static_cast<LevelObject*>(info.other->GetUserData());
    if (target == nullptr) return;
    if (auto* character = dynamic_cast<Character*>(target)) {
        const bool killed = character->GetHit(damage, info);
        // Only enemies count: a hero killed by a blast leaves numKilled at 0 and killCallback
        // silent. The callback runs before the count goes up, so GetNumKilled called from within
        // it gives 0 at the first kill.
        if (killed && (category & Game::ENEMY) != 0) {
            if (killCallback) killCallback();
            ++numKilled;
        }
        return;
    }
    // Level objects that are not characters take the damage but never count as kills.
    target->GetHit(damage, info);
}

HitBoxHolder* Explosion::GetHitBox() const { return hitBox.Get(); }

void Explosion::ResetPool(engine::SceneObject& node) {
    auto* animator = node.GetComponent<engine::Animator>();
    if (animator == nullptr || animator->LayerCount() == 0) return;
    const engine::AnimatorLayer& layer = animator->Controller().layers.front();
    // A layer may lack a valid default state, and then the animator is left as it is. Otherwise
    // layer 0 goes back to that state at time 0.
    if (layer.defaultState >= 0 && static_cast<std::size_t>(layer.defaultState) < layer.states.size()) {
        animator->Play(layer.states[static_cast<std::size_t>(layer.defaultState)].nameHash, 0, 0.0f);
    }
}
