/*
 * Copies the running state of one hero into another, so the newcomer keeps the speed, dash gauge,
 * jump and timed boosters of the one he replaces.
 */
#include "actors/Player.h"
#include "physics/Body.h"

// The hand-over from one hero to the next: the newcomer carries on the run exactly where the other left it.

void Player::CopyData(const Player& other) {
    if (body != nullptr) {
        const float fall = other.body != nullptr ? other.body->GetVelocity().y : 0.0f;
        // The forward speed is the other's target speed rather than his body's momentary one; only
        // the vertical speed comes from his body.
        body->SetVelocity({other.targetSpeed, fall});
    }
    currentDashValue = other.currentDashValue;
    groundContact = other.groundContact;
    isGroundOneWay = other.isGroundOneWay;
    groundAngle = other.groundAngle;
    speed = targetSpeed = other.targetSpeed;
    // Goes through StartInvincible and not a plain copy, because the newcomer's own body needs the
    // changed sensor mask.
    if (other.isInvincible) StartInvincible(other.invincibleTime);
    jumpDelayTimer = other.jumpDelayTimer;
    if (other.state == State::JUMP) {
        curAirJump = other.curAirJump;
        isFastFalling = other.isFastFalling;
        jumpStartY = other.jumpStartY;
        jumpTime = other.jumpTime;
        // A jump is taken over with a falling clip, even if the other hero was still rising; his
        // vertical speed was already copied above.
        SetActionType(isFastFalling ? ActionType::SLAM_FALL : ActionType::FALL, false);
        SetState(State::JUMP);
    }
    currentDashValue = other.currentDashValue;
    dashValueMax = other.dashValueMax;

    hasMedalLock = other.hasMedalLock;
    medalLockRadius = other.medalLockRadius;
    medalLockSpeed = other.medalLockSpeed;
    medalLockTime = other.medalLockTime;
    hasSpeedBoost = other.hasSpeedBoost;
    speedBoostAmount = other.speedBoostAmount;
    speedBoostTime = other.speedBoostTime;
    isInFrenzy = other.isInFrenzy;
    frenzyTime = other.frenzyTime;
    hasMedalBonus = other.hasMedalBonus;
    medalBonusMuliplier = other.medalBonusMuliplier;
    medalBonusTime = other.medalBonusTime;
    hasDamageBonus = other.hasDamageBonus;
    damageBonusMuliplier = other.damageBonusMuliplier;
    damageBonusTime = other.damageBonusTime;
    baseMedalMultiplier = other.baseMedalMultiplier;
    // Must follow the copy of dashValueMax, or the gauge would be filled to the newcomer's former
    // maximum.
    if (isInFrenzy) currentDashValue = static_cast<float>(dashValueMax);
}
