#pragma once

#include <string>

#include "core/LevelObject.h"

// The hero the player steers. Least form: a level object with the hero's state and speed and the queries the
// run asks of him; the movement state machine and the combat come with the hero's own logic.
class Player : public LevelObject {
public:
    enum class State : int { IDLE = 0, MOVE, JUMP, DIE, REINCARNATE, DASH, SEARCH_GROUND };

    void Reset() override;

    // Requests of the current frame; the next step acts on them.
    void Jump() { needJump = true; }

    void SetTargetSpeed(float value) { targetSpeed = value; }
    float GetTargetSpeed() const { return targetSpeed; }
    float GetSpeed() const { return speed; }

    State GetState() const { return state; }
    // A hero carried by the revival ship is alive.
    bool IsAlive() const { return state != State::DIE; }
    bool IsPlaying() const {
        return state == State::IDLE || state == State::MOVE || state == State::JUMP || state == State::DASH;
    }
    bool IsRunning() const { return state == State::MOVE; }
    bool IsJumping() const { return state == State::JUMP; }
    bool IsDashing() const { return state == State::DASH; }
    bool IsInvincible() const { return isInvincible; }
    // The state's enumerator name, "MOVE".
    std::string GetStateName() const;

    float GetDashPercentage() const {
        return dashValueMax > 0 ? currentDashValue / static_cast<float>(dashValueMax) : 0.0f;
    }

protected:
    int dashValueMax = 100;
    float currentDashValue = 0.0f;
    float speed = 0.0f;
    float targetSpeed = 0.0f;
    bool needJump = false;
    State state = State::IDLE;
    bool isInvincible = false;
};
