/*
 * Switches a hero between melee strikes and, in his dash, shield waves. StartDash fills
 * shieldWaveTimer and UpdateAttackControl runs it, calling SpawnShieldWave at the shield point
 * that SetSceneNode looked up. A strike only sets the attack name; its clip is the one listed by
 * PopulateAttackClipInfos.
 */
#include "actors/SpartanWarrior.h"

#include <cmath>

#include "actors/GunBullet.h"
#include "engine/scene/SceneObject.h"

void SpartanWarrior::Reset() {
    Player::Reset();
    shieldPointNode.Reset();
    shieldWaveTimer = 0.0f;
}

void SpartanWarrior::SetSceneNode(engine::SceneObject* node) {
    Player::SetSceneNode(node);
    // Cleared first, so a null node leaves no point from the previous model.
    shieldPointNode.Reset();
    if (node != nullptr) shieldPointNode = node->FindDeep("ShieldPoint");
}

void SpartanWarrior::PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) {
    Player::PopulateAttackClipInfos(clipInfos, mapping);
    const auto found = mapping.find(std::string_view("Attack"));
    // The clip is listed even without extra info; its pointer is then null.
    clipInfos.push_back({"Attack", found != mapping.end() ? found->second : nullptr});
}

void SpartanWarrior::StartDash(float time, int type) {
    const bool wasDashing = IsDashing();
    Player::StartDash(time, type);
    // The first wave leaves at the dash's first attack update.
    if (!wasDashing && IsDashing() && type == 0) shieldWaveTimer = shieldWavePeriod;
}

void SpartanWarrior::UpdateAttackControl(float dt) {
    if (!IsDashing()) {
        if (CanStartAttack()) StartMeleeAttack("Attack");
        return;
    }
    // The hero's step only lets him here in his own dash.
    shieldWaveTimer += dt;
    if (shieldWaveTimer >= shieldWavePeriod) {
        // Carries the overshoot into the next period: 0.32 becomes 0.02.
        shieldWaveTimer = std::fmod(shieldWaveTimer, shieldWavePeriod);
        SpawnShieldWave();
    }
}

bool SpartanWarrior::StartMeleeAttack(const std::string& clipName) {
    // A refused strike leaves the attack name untouched.
    if (!CanDoMeleeAttack(clipName)) return false;
    SetAttackName(clipName, true);
    return true;
}

void SpartanWarrior::SpawnShieldWave() {
    engine::SceneObject* shield = shieldPointNode.Get();
    const physics::Vector2 at = position + GetNodeOffset(shield != nullptr ? &shield->GetTransform() : nullptr);
    GunBullet* wave = SpawnGunBullet(SHIELD_WAVE_PATH, at);
    if (wave == nullptr) return;
    // A wave keeps the damage it was made with, whatever bonus he has.
    wave->SetDirection({static_cast<float>(direction), 0.0f});
    // Lets one wave pass through what it hits.
    wave->SetGoThrough(true);
}
