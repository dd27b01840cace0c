#pragma once

#include <string>

#include "core/LevelObject.h"
#include "engine/math/Vector3.h"

// The hero the player steers. Least form: a level object with the hero's state and speed and the queries the
// run asks of him; the movement state machine and the combat come with the hero's own logic.
class Player : public LevelObject {
public:
    enum class State : int { IDLE = 0, MOVE, JUMP, DIE, REINCARNATE, DASH, SEARCH_GROUND };
    // The hero's faces; the first means none (NULL is taken by the language).
    enum class FaceType : int { NULL_FACE = -1, NORMAL = 0, LAUGH = 1, SURPRISED = 2, ANGRY = 3 };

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

protected:
    int dashValueMax = 100;
    float currentDashValue = 0.0f;
    float speed = 0.0f;
    float targetSpeed = 0.0f;
    bool needJump = false;
    State state = State::IDLE;
    bool isInvincible = false;
};
