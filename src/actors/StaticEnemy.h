#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "actors/Character.h"
#include "core/ObjectDef.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"
#include "progression/SoundDefine.h"

namespace engine {
class SceneObject;
}

// The design values of a ground alien.
class StaticEnemyDef : public ObjectDef {
public:
    int hp = 0;
    float moveSpeed = 0.0f;
    float biteArea = 0.0f;
    SoundDefine::ENEMY dieSFX = SoundDefine::ENEMY::DIE;
    std::string deadFXName;

    // "dieSFX" by name ("BIG_ENEMY_DIE") or number.
    void ReadFields(const nlohmann::json& document) override;
};

REGISTER_OBJECT_DEF(StaticEnemyDef);

// A small creature standing on a section's ground. It turns to face the hero, shows that it has seen him,
// snaps at him, and if it can walk runs at him or after him once he has passed. It never hurts him: touching
// him kills it, invincible or not, and so does any hit that uses up its hit points; each death is one kill of
// the run.
class StaticEnemy : public Character {
public:
    enum class State : int { IDLE = 0, CHASE_FRONT, CHASE_BACK, ATTACK, ALERT, FALL, DEAD };

    // --- level object and character ---
    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void InitObjectDef(const ObjectDef& definition) override;
    // The animation event "Die": gone without a sound or a kill.
    bool CallEvent(const std::string& eventName) override;
    // True when it is dead after the hit; false, and nothing happens, once it is marked for unspawning.
    bool GetHit(int damage, const physics::CollisionInfo& info) override;
    bool IsAlive() const override;
    // Mirrors the picture: 0 counts as facing right.
    void SetDirection(int value) override;
    void UpdateState(float dt) override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    // --- after the character's operations ---
    virtual void PlayAnim(const std::string& animName);

    bool IsMovingEnemy() const { return moveSpeedFront > 0.0f; }
    // Strictly within x range and y range of the hero while he plays.
    bool IsPlayerInRange(float xRange, float yRange) const;
    // The hero within radius of the bite point while he plays.
    bool IsPlayerInCircle(float radius) const;
    void UpdateDirection();
    // Nothing when it is the state already.
    void SwitchState(State newState);
    // Hit points gone: the death sound, the kill reported, then the kind's death.
    void Dying();

    State GetState() const { return state; }
    int GetHp() const { return hp; }
    physics::Vector2 GetHitNormal() const { return hitNormal; }
    float GetAttackDelayCounter() const { return attackDelayCounter; }
    engine::SceneObject* GetDisplayNode() const { return displayNode.Get(); }

protected:
    // Fields in their declared order.
    engine::Ref<engine::SceneObject> displayNode;
    int hp = 0;
    State state = State::IDLE;
    SoundDefine::ENEMY dieSFX = SoundDefine::ENEMY::DIE;
    std::string deadFXName;
    float yRangeFront = 1.0f;
    float chaseRangeFront = 10.0f;
    float moveSpeedFront = 2.0f;
    float yRangeBack = 4.0f;
    float attackRange = 4.0f;
    float attackDelay = 3.0f;
    float attackDelayCounter = 0.0f;
    float maxChaseRangeBack = 10.0f;
    float startChaseRangeBack = 1.5f;
    float moveSpeedBackPercentToPlayer = 0.9f;
    physics::Vector2 biteOffset{1.0f, 1.0f};
    float staticEnemyReactionRange = 5.0f;
    float alertRange = 12.0f;
    physics::Vector2 hitNormal;

private:
    // The range tests against where the hero is; the step reads him once and asks several of them.
    bool InRange(physics::Vector2 hero, float xRange, float yRange) const;
    bool InCircle(physics::Vector2 hero, float radius) const;
    void FaceTowards(float heroX);
    void UpdateWaiting(physics::Vector2 hero);
    void SetVelocityX(float value);
};
