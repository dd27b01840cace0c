#pragma once

#include <string>

#include "core/LevelObject.h"
#include "physics/Vector2.h"

namespace physics {
struct CollisionInfo;
}

// A level object that moves under its own logic and stands on ground: the hero and most enemies and rolling
// obstacles. Every step it runs its kind's state update on the contacts of the step before, keeps how long it
// has been on the ground or in the air, and then lets the coming physics step find its ground afresh from the
// contacts of its body. It dies from any hit unless its kind says otherwise, and dies only once.
class Character : public LevelObject {
public:
    // --- the seven operations every character answers, after the twenty of the level object ---
    virtual void PlayAnimation(const std::string& animationName);
    // While the object is not marked for unspawning.
    virtual bool IsAlive() const;
    virtual void SetDirection(int value);
    // Each kind's own per-step behaviour.
    virtual void UpdateState(float dt);
    virtual float GetUserMass() const;
    // Marks the object for unspawning and answers true; false when it already was, so a kill counts once.
    virtual bool Die();
    // Every contact of the body during a physics step; the base finds the ground in them.
    virtual void CollisionCheck(const physics::CollisionInfo& info);

    void Reset() override;
    void SetupBody() override;
    void Run(float dt) override;
    // Any hit kills a character whose kind has no hit points.
    bool GetHit(int damage, const physics::CollisionInfo& info) override;

    int GetDirection() const { return direction; }
    physics::Vector2 GetUserVelocity() const { return userVelocity; }
    // A character drives itself along only while it stands on something.
    float GetMoveGroundSpeed(float maxSpeed) const { return groundContact ? maxSpeed : 0.0f; }
    void ResetEnvironmentContactCheck();

    // Vertical speed limit of every character's body, in units per second.
    static constexpr float MAX_VERTICAL_SPEED = 40.0f;
    // A contact this far or farther above or below a flat-ended body's position is its side, not its feet.
    static constexpr float GROUND_HIT_OFFSET_LIMIT = 0.1f;
    // Steepest ground, in degrees, a round-ended body still rests on.
    static constexpr float ROUND_GROUND_ANGLE_LIMIT = 90.0f;

protected:
    int direction = 1;
    bool groundContact = false;
    bool isGroundOneWay = false;
    float groundAngle = 0.0f;
    float groundTime = 0.0f;
    float airTime = 0.0f;
    physics::Vector2 userVelocity;
};
