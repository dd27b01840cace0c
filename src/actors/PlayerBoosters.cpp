#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "actors/Medal.h"
#include "actors/Player.h"
#include "actors/PlayerShield.h"
#include "core/Game.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "progression/RunRecord.h"
#include "ui/UIManager.h"

// The hero's timed boosters: what the pickups and the pre-run offer grant him, and how they run out.

namespace {

// The medal owning a body, if it is one. Only pickups carry level objects for certain: ground runs own bodies of
// their own. Nearly every pickup is a plain medal, told by its exact type far faster than a cast searches.
Medal* MedalOf(const physics::Body* body) {
    if (body->GetCategory() != Game::PICKUP) return nullptr;
    auto* object = static_cast<LevelObject*>(body->GetUserData());
    if (object != nullptr && typeid(*object) == typeid(Medal)) return static_cast<Medal*>(object);
    return dynamic_cast<Medal*>(object);
}

// True when SetLockToPlayer(speed) would leave the medal as it is: locked at that very speed, its body out of the
// static tree.
bool IsPulledAlready(const Medal& medal, float speed) {
    const physics::Body* own = medal.GetBody();
    return medal.lockToPlayer && medal.lockPlayerSpeed == speed && (own == nullptr || !own->IsStatic());
}

}  // namespace

Player::BoosterState Player::GetBoosterState() const {
    BoosterState out;
    out.hasMedalLock = hasMedalLock;
    out.medalLockRadius = medalLockRadius;
    out.medalLockSpeed = medalLockSpeed;
    out.medalLockTime = medalLockTime;
    out.hasSpeedBoost = hasSpeedBoost;
    out.speedBoostAmount = speedBoostAmount;
    out.speedBoostTime = speedBoostTime;
    out.isInFrenzy = isInFrenzy;
    out.frenzyTime = frenzyTime;
    out.hasMedalBonus = hasMedalBonus;
    out.medalBonusMuliplier = medalBonusMuliplier;
    out.medalBonusTime = medalBonusTime;
    out.baseMedalMultiplier = baseMedalMultiplier;
    out.hasDamageBonus = hasDamageBonus;
    out.damageBonusMuliplier = damageBonusMuliplier;
    out.damageBonusTime = damageBonusTime;
    return out;
}

void Player::StartMedalLock(float radius, float speed, float time) {
    hasMedalLock = true;
    medalLockRadius = radius;
    medalLockSpeed = speed;
    medalLockTime = std::max(medalLockTime, time);
}

void Player::StartSpeedBoost(float amount, float time) {
    hasSpeedBoost = true;
    speedBoostAmount = amount;
    speedBoostTime = std::max(speedBoostTime, time);
}

void Player::StartFrenzy(float time, engine::Vector3 pickupPosition) {
    isInFrenzy = true;
    frenzyTime = std::max(frenzyTime, time);
    currentDashValue = static_cast<float>(dashValueMax);
    if (UIManager* ui = UIManager::Instance()) {
        ui->AddBooster(UI_BOOSTER_TYPE::FULLDASH, frenzyTime, BoosterItem::APPEAR_TYPE::FLY_FROM_GROUND,
                       pickupPosition);
    }
    RunRecord::Instance().Increase(RecordElement::FRENZY);
}

void Player::StartMedalBonus(float multiplier, float time) {
    hasMedalBonus = true;
    medalBonusMuliplier = multiplier;
    medalBonusTime = std::max(medalBonusTime, time);
}

float Player::GetMedalBonusMuliplier() const {
    return hasMedalBonus ? baseMedalMultiplier * medalBonusMuliplier : baseMedalMultiplier;
}

void Player::StartDamageBonus(float multiplier, float time) {
    hasDamageBonus = true;
    damageBonusMuliplier = multiplier;
    damageBonusTime = std::max(damageBonusTime, time);
    SetAngry();
}

int Player::GetFinalDamage(int damage) const {
    if (!hasDamageBonus) return damage;
    // Halves go to the even neighbour (4.5 gives 4, 7.5 gives 8), as the default floating-point rounding does.
    return static_cast<int>(std::nearbyint(static_cast<double>(damage) * static_cast<double>(damageBonusMuliplier)));
}

void Player::UpdatePowerups(float dt) {
    invincibleTime -= dt;
    if (isInvincible && invincibleTime <= 0.0f) StopInvincible();
    if (!isInvincible) invincibleTime = 0.0f;

    // The magnet pulls before its time runs down, so it still pulls in the step it ends.
    if (hasMedalLock) {
        if (Game* game = Game::Instance()) {
            const float speedOfPull = medalLockSpeed;
            // A medal already flying to him at this speed is left alone: pulling it again would change nothing,
            // and with a big haul round him, testing each one's shapes every step is most of his step's time.
            game->QueryCircle(
                position, medalLockRadius,
                [speedOfPull](const physics::Body* found) {
                    const Medal* medal = MedalOf(found);
                    return medal != nullptr && !IsPulledAlready(*medal, speedOfPull);
                },
                [speedOfPull](physics::Body* found) { MedalOf(found)->SetLockToPlayer(speedOfPull); });
        }
    }

    const auto countDown = [dt](bool& active, float& time) {
        if (!active) return;
        time -= dt;
        if (time < 0.0f) {
            active = false;
            time = 0.0f;
        }
    };
    countDown(hasMedalLock, medalLockTime);
    countDown(hasSpeedBoost, speedBoostTime);
    countDown(isInFrenzy, frenzyTime);
    countDown(hasMedalBonus, medalBonusTime);
    countDown(hasDamageBonus, damageBonusTime);
}

// --- the auras of invincibility ---

void Player::UpdateShield() {
    if (!isInvincible) {
        EndAura(shieldEffect);
        EndAura(dashEffect);
        return;
    }
    // His own dash shows its streaks; standing, jumping or carried by the helicopter he sits in the bubble.
    const bool ordinaryDash = state == State::DASH && dashType == 0;
    if (!ordinaryDash) {
        if (!shieldEffect) shieldEffect = SpawnAura(SHIELD_AURA);
        ReturnEffect(dashEffect);
        return;
    }
    ReturnEffect(shieldEffect);
    if (HasDashShieldEffect()) {
        if (!dashEffect) dashEffect = SpawnAura(DASH_AURA);
    } else {
        ReturnEffect(dashEffect);
    }
}

engine::SceneObject* Player::SpawnAura(const char* templateName) {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    engine::Transform* own = GetTransform();
    if (objects == nullptr || own == nullptr) return nullptr;
    engine::SceneObject* aura = objects->SpawnSceneNode(templateName, own);
    if (aura == nullptr) return nullptr;
    if (auto* shield = aura->GetComponent<PlayerShield>()) shield->Setup(shieldColor, shieldColor2);
    aura->GetTransform().SetLocalPosition({centerOffset.x, centerOffset.y, 0.0f});
    return aura;
}

void Player::EndAura(engine::Ref<engine::SceneObject>& aura) {
    engine::SceneObject* node = aura.Get();
    aura.Reset();
    if (node == nullptr) return;
    if (auto* shield = node->GetComponent<PlayerShield>()) {
        shield->End();
    } else {
        ReturnEffect(aura = node);
    }
}

void Player::ReleaseEffects() {
    ReturnEffect(dashEffect);
    ReturnEffect(shieldEffect);
    // Auras still fading out ride on him: they go back too, or leaving with him they would never finish.
    engine::SceneObject* node = GetSceneNode();
    if (node == nullptr) return;
    for (PlayerShield* fading : node->GetComponentsInChildren<PlayerShield>(true)) {
        if (fading->IsEnding()) fading->Finish();
    }
}
