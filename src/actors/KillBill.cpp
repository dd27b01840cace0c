/*
 * Adds a two-cut sword combo and shadow blades to the common Player behaviour. UpdateAttackControl
 * picks the clip from the state and the combo counter, and StartMeleeAttack starts it and reopens
 * the combo window. StartDash throws the blades through ThrowShadows.
 */
#include "actors/KillBill.h"

#include <array>

#include "actors/GunBullet.h"
#include "engine/scene/Transform.h"

namespace {

// Where the three shadow blades appear, from his scene object: behind him, low, level and high.
constexpr std::array<physics::Vector2, 3> SHADOW_OFFSETS = {{{-3.0f, -3.5f}, {-3.0f, 0.0f}, {-3.0f, 3.5f}}};

}  // namespace

void KillBill::Reset() {
    Player::Reset();
    attackComboCounter = 0;
    comboBreakerTimer = 0.0f;
}

void KillBill::PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) {
    Player::PopulateAttackClipInfos(clipInfos, mapping);
    for (const char* clipName : {"Attack", "Attack_Up", "Attack_Down", "Attack2"}) {
        const auto found = mapping.find(std::string_view(clipName));
        // A clip without an entry in the mapping is still listed, with null extra info.
        clipInfos.push_back({clipName, found != mapping.end() ? found->second : nullptr});
    }
}

void KillBill::UpdateAttackControl(float dt) {
    if (!CanStartAttack()) return;
    // The combo lapses when no strike follows soon enough once the last one is over.
    if (attackComboCounter >= 1) {
        // The window shrinks only in steps where a new attack could start. With 0.25 s and steps
        // of 0.1 s it goes 0.15, 0.05, -0.05, so the combo lapses in the third step.
        comboBreakerTimer -= dt;
        if (comboBreakerTimer <= 0.0f) {
            attackComboCounter = 0;
            comboBreakerTimer = 0.0f;
        }
    }
    switch (state) {
        case State::IDLE:
        case State::MOVE: StartMeleeAttack(attackComboCounter == 0 ? "Attack" : "Attack2"); break;
        case State::JUMP: StartMeleeAttack("Attack"); break;
        default: break;
    }
}

bool KillBill::StartMeleeAttack(const std::string& clipName) {
    // A refused strike leaves the counter and the timer as they were.
    if (!CanDoMeleeAttack(clipName)) return false;
    PlayShootSound();
    SetAttackName(clipName, true);
    // "Attack" sets the counter to 1 even in the air, so a ground strike within the window is
    // "Attack2", which raises it to 2.
    attackComboCounter = clipName == "Attack2" ? attackComboCounter + 1 : 1;
    comboBreakerTimer = comboBreakerTime;
    return true;
}

void KillBill::StartDash(float time, int type) {
    // Read before the base call, which may change it; a dash that was already running throws no
    // second set of blades.
    const bool wasDashing = IsDashing();
    Player::StartDash(time, type);
    if (!wasDashing && IsDashing() && type == 0) ThrowShadows();
}

void KillBill::ThrowShadows() {
    const engine::Transform* own = GetTransform();
    if (own == nullptr) return;
    const engine::Vector3 at = own->Position();
    for (const physics::Vector2& offset : SHADOW_OFFSETS) {
        GunBullet* shadow = SpawnGunBullet(shadowPath, physics::Vector2(at.x, at.y) + offset);
        if (shadow == nullptr) continue;
        // Blades keep the damage they were made with, whatever bonus he has.
        shadow->SetGoThrough(true);
        shadow->SetDirection({static_cast<float>(direction), 0.0f});
    }
}
