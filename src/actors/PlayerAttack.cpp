#include "actors/Player.h"

bool Player::CanStartAttack() const {
    if (!attackActionController || attackActionController->IsInTransition()) return false;
    if (attackActionController->GetCurrentClipId() > 0 && !canCancelAttack) return false;
    return !isFastFalling;
}
