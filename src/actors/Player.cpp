#include "actors/Player.h"

#include <array>
#include <string_view>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "ui/UIManager.h"

namespace {

constexpr std::array<std::string_view, 7> STATE_NAMES = {"IDLE", "MOVE", "JUMP", "DIE", "REINCARNATE", "DASH",
                                                         "SEARCH_GROUND"};

}  // namespace

void Player::Reset() {
    Character::Reset();
    speed = 0.0f;
    needJump = false;
    needJumpDown = false;
    needDash = false;
    dashDir = 0;
    dashTime = 0.0f;
    state = State::IDLE;
    isInvincible = false;
    currentDashValue = 0.0f;
}

std::string Player::GetStateName() const {
    const auto index = static_cast<std::size_t>(state);
    return index < STATE_NAMES.size() ? std::string(STATE_NAMES[index]) : std::string();
}

void Player::ResetFlashPool(engine::SceneObject& node) {
    engine::SceneObject* particle = node.FindChild("Particle");
    auto* effect = particle != nullptr ? particle->GetComponent<engine::ParticleSystem>() : nullptr;
    if (effect == nullptr) return;
    effect->Simulate(0.0f, true, true);
    effect->Play();
}

void Player::SetFaceType(FaceType type) {
    if (UIManager* ui = UIManager::Instance()) ui->SetCharacterEmoticon(static_cast<int>(type));
}

void Player::StartInvincible(float time) {
    if (UIManager* ui = UIManager::Instance()) {
        ui->AddBooster(UI_BOOSTER_TYPE::SHIELD, time, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT, {});
    }
}

void Player::StartDash(float time) {
    if (UIManager* ui = UIManager::Instance()) {
        ui->AddBooster(UI_BOOSTER_TYPE::DASH, time, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT, {});
    }
}

void Player::StartFrenzy(float time, engine::Vector3 pickupPosition) {
    if (UIManager* ui = UIManager::Instance()) {
        ui->AddBooster(UI_BOOSTER_TYPE::FULLDASH, time, BoosterItem::APPEAR_TYPE::FLY_FROM_GROUND, pickupPosition);
    }
}
