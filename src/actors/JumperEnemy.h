#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "actors/Character.h"
#include "core/ObjectDef.h"
#include "physics/Constants.h"

namespace physics {
class Body;
}

// The design values of a jumper.
class JumperEnemyDef : public ObjectDef {
public:
    float jumpHeight = 0.0f;
    float meetTime = 0.0f;

    void ReadFields(const nlohmann::json& document) override;
};

REGISTER_OBJECT_DEF(JumperEnemyDef);

// A creature that, as the hero comes, jumps straight up once or drops through the one-way platform it stands
// on, so that it is in his way where the section wants it. It kills him on contact unless he is invincible,
// and then dies without a word.
class JumperEnemy : public Character {
public:
    enum class State : int { IDLE = 0, JUMP = 1, FALL = 2 };
    // The section's first property: -1 drops through, 0 picks one at random, 1 jumps up.
    static constexpr int DOWN = -1;
    static constexpr int RANDOM = 0;
    static constexpr int UP = 1;
    // While dropping through, ground contacts count again once it is this far below where it started.
    static constexpr float FALL_DOWN_PLATFORM_OFFSET = 0.1f;
    // Our one-way lines still hold up a body that has sunk less than their penetration limit below them, so the
    // drop ignores the ground until it is that much further down, or the platform would catch it again.
    static constexpr float FALL_DOWN_CLEARANCE = FALL_DOWN_PLATFORM_OFFSET + physics::Constants::ONE_WAY_PENETRATION_LIMIT;

    void Reset() override;
    void SetupBody() override;
    void InitSectionProperties(const std::vector<std::string>& sectionProperties) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    void UpdateState(float dt) override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    bool ShouldJump() const;
    // Asked by the physics before each contact; false skips it.
    bool ShouldCollideEnvironment(const physics::Body* other) const;
    void SetState(State value);

    State GetState() const { return state; }
    int GetJumpDirection() const { return jumpDirection; }
    bool HasJumped() const { return hasJumped; }
    bool IsFallingThrough() const { return isFallingThrough; }
    float GetMeetTime() const { return meetTime; }

private:
    void Jump();

    // Fields in their declared order.
    int jumpDirection = RANDOM;
    State state = State::JUMP;
    float jumpHeight = 0.0f;
    float meetTime = 0.0f;
    bool hasJumped = false;
    bool isFallingThrough = false;
    float fallDownMaxCollisionY = 0.0f;
};
