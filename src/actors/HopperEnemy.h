#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "actors/Character.h"
#include "core/ObjectDef.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"
#include "progression/SoundDefine.h"

namespace engine {
class SceneObject;
}

// The design values of a hopper.
class HopperEnemyDef : public ObjectDef {
public:
    float jumpHeight = 0.0f;
    float jumpHorizontalSpeed = 0.0f;
    float jumpDelayTime = 0.0f;
    int maxJumpNum = 0;
    int hp = 0;
    float meetTime = 0.0f;
    SoundDefine::ENEMY dieSFX = SoundDefine::ENEMY::HOP_ENEMY_DIE;

    void ReadFields(const nlohmann::json& document) override;
};

REGISTER_OBJECT_DEF(HopperEnemyDef);

// A frog-like creature that sits with its back to the coming hero, turns round as he is about to reach it and
// hops at him a few times. It never hurts him: touching him is its end, and every death is a rewarding kill.
class HopperEnemy : public Character {
public:
    enum class State : int { IDLE = 0, JUMP = 1, FALL = 2, ALERT = 3 };

    static constexpr float ALERT_RANGE = 12.0f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void InitSectionProperties(const std::vector<std::string>& sectionProperties) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    bool GetHit(int damage, const physics::CollisionInfo& info) override;
    void SetDirection(int value) override;
    void UpdateState(float dt) override;
    bool Die() override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    bool ShouldChasePlayer() const;
    // The hero within radius, whether he plays or not.
    bool IsPlayerInCircle(float radius) const;
    void SetState(State value);

    // Reset action of its pooled scene objects.
    static void ResetPool(engine::SceneObject& node);

    State GetState() const { return state; }
    int GetHp() const { return hp; }
    int GetJumpNum() const { return jumpNum; }
    bool HasStartedJump() const { return hasStartedJump; }
    float GetMeetTime() const { return meetTime; }
    float GetTimer() const { return timer; }
    engine::SceneObject* GetDisplayNode() const { return displayNode.Get(); }

private:
    void Hop();

    // Fields in their declared order.
    State state = State::IDLE;
    engine::Ref<engine::SceneObject> displayNode;
    engine::Ref<engine::Animator> animator;
    float meetTime = 0.0f;
    float jumpHorizontalSpeed = 0.0f;
    float jumpHeight = 0.0f;
    float jumpDelayTime = 0.0f;
    int maxJumpNum = 0;
    int hp = 0;
    float alertRange = ALERT_RANGE;
    bool isAlert = false;
    SoundDefine::ENEMY dieSFX = SoundDefine::ENEMY::HOP_ENEMY_DIE;
    float timer = 0.0f;
    int jumpNum = 0;
    bool hasStartedJump = false;
    physics::Vector2 hitNormal;
};
