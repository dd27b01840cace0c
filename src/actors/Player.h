#pragma once

#include <string>

#include "actors/Character.h"
#include "engine/math/Vector3.h"

// The hero the player steers. Least form: a character with the hero's state and speed, the queries the run asks
// of him and the requests the touch control makes; the movement state machine and the combat come with the
// hero's own logic.
class Player : public Character {
public:
    enum class State : int { IDLE = 0, MOVE, JUMP, DIE, REINCARNATE, DASH, SEARCH_GROUND };
    // The hero's faces; the first means none (NULL is taken by the language).
    enum class FaceType : int { NULL_FACE = -1, NORMAL = 0, LAUGH = 1, SURPRISED = 2, ANGRY = 3 };

    void Reset() override;

    // The pooled flash effect coming back: its child "Particle" starts its effect over, ready for the next flash.
    static void ResetFlashPool(engine::SceneObject& node);

    // Requests of the current frame; the next step acts on them.
    void Jump() { needJump = true; }
    // The slam.
    void JumpDown() { needJumpDown = true; }
    // Asked only when CanActiveDash.
    void Dash() { needDash = true; }
    // Steering of a dash: 1 up, -1 down, 0 level.
    void SetDashDir(int dir) { dashDir = dir; }

    void SetTargetSpeed(float value) { targetSpeed = value; }
    float GetTargetSpeed() const { return targetSpeed; }
    float GetSpeed() const { return speed; }

    State GetState() const { return state; }
    // A hero carried by the revival ship is alive.
    bool IsAlive() const override { return state != State::DIE; }
    bool IsPlaying() const {
        return state == State::IDLE || state == State::MOVE || state == State::JUMP || state == State::DASH;
    }
    bool IsRunning() const { return state == State::MOVE; }
    bool IsJumping() const { return state == State::JUMP; }
    bool IsDashing() const { return state == State::DASH; }
    bool IsInvincible() const { return isInvincible; }
    // The state's enumerator name, "MOVE".
    std::string GetStateName() const;

    // The face shows on the heads-up display's hero icon too.
    void SetFaceType(FaceType type);
    // Each timed power shows its icon with its time on the booster bar; the frenzy's flies in from where it was
    // picked up. Least form: only the icons; the powers themselves come with the hero's own logic.
    void StartInvincible(float time);
    void StartDash(float time);
    void StartFrenzy(float time, engine::Vector3 pickupPosition);

    float GetDashPercentage() const {
        return dashValueMax > 0 ? currentDashValue / static_cast<float>(dashValueMax) : 0.0f;
    }
    float GetDashValue() const { return currentDashValue; }
    void SetDashValue(float value) { currentDashValue = value; }
    // A full dash gauge: a dash may start.
    bool CanActiveDash() const { return currentDashValue >= static_cast<float>(dashValueMax); }
    // How long the current dash has lasted; 0 when he is not dashing.
    float GetDashTime() const { return IsDashing() ? dashTime : 0.0f; }

protected:
    int dashValueMax = 100;
    float currentDashValue = 0.0f;
    float speed = 0.0f;
    float targetSpeed = 0.0f;
    bool needJump = false;
    bool needJumpDown = false;
    bool needDash = false;
    int dashDir = 0;
    float dashTime = 0.0f;
    State state = State::IDLE;
    bool isInvincible = false;
};
