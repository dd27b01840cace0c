#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "actors/Character.h"
#include "core/ObjectDef.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "physics/Vector2.h"

namespace engine {
class SceneObject;
}

// The design values of a patrolling saucer.
class UFOPatrolEnemyDef : public ObjectDef {
public:
    float DestPosX = 0.0f;
    float DestPosY = 0.0f;
    float speed = 0.0f;
    int hp = 0;
    float meetTime = 0.0f;

    void ReadFields(const nlohmann::json& document) override;
};

REGISTER_OBJECT_DEF(UFOPatrolEnemyDef);

// A domed flying saucer that hangs in the air until the hero is about to reach it, then patrols between its
// place and a destination, droning louder as he comes near. It never hurts him: touching him is its end, and
// its death is a rewarding kill whose rewards fly straight to him.
class UFOPatrolEnemy : public Character {
public:
    enum class State : int { IDLE = 0, PATROL = 1, FALL = 2, ALERT = 3 };

    static constexpr float ALERT_RANGE = 12.0f;
    // It turns once it is this close to the end it flies to.
    static constexpr float TURN_DISTANCE = 1.0f;
    static constexpr const char* SOUND_PACK = "Enemy_UFOEnemy";

    UFOPatrolEnemy();

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void InitSectionProperties(const std::vector<std::string>& sectionProperties) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    void Unspawn() override;
    bool GetHit(int damage, const physics::CollisionInfo& info) override;
    void SetDirection(int value) override;
    void UpdateState(float dt) override;
    bool Die() override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    bool ShouldChasePlayer() const;
    // The hero within radius, whether he plays or not.
    bool IsPlayerInCircle(float radius) const;
    void SetState(State value);
    // Faces the hero.
    void UpdateDirection();

    // Reset actions of its pooled scene objects and of its explosion.
    static void ResetPool(engine::SceneObject& node);
    static void ResetExplosionPool(engine::SceneObject& node);

    State GetState() const { return state; }
    int GetHp() const { return hp; }
    float GetMeetTime() const { return meetTime; }
    physics::Vector2 GetStartPos() const { return startPos; }
    physics::Vector2 GetDestPos() const { return destPos; }
    physics::Vector2 GetMoveToPos() const { return moveToPos; }
    physics::Vector2 GetMoveDirection() const { return moveDirection; }
    engine::AudioSource* GetLoopSound() const { return loopSound.Get(); }
    bool IsWaitingToPlaySound() const { return static_cast<bool>(playSoundRoutine); }
    engine::SceneObject* GetDisplayNode() const { return displayNode.Get(); }

private:
    engine::Routine PlaySound();
    // Once the death sound has played, the pack of a killed saucer goes too.
    static engine::Routine ReleasePackAfter(engine::Ref<engine::AudioSource> deathSound);
    void StopLoopSound();

    // Fields in their declared order.
    State state = State::IDLE;
    float meetTime = 0.0f;
    physics::Vector2 startPos;
    physics::Vector2 destPos;
    physics::Vector2 moveToPos;
    float DestPosX = 0.0f;
    float DestPosY = 0.0f;
    engine::Ref<engine::SceneObject> displayNode;
    engine::Ref<engine::Animator> animator;
    float speed = 0.0f;
    int hp = 0;
    physics::Vector2 moveDirection;
    float alertRange = ALERT_RANGE;
    bool isAlert = false;
    engine::Ref<engine::AudioSource> loopSound;
    engine::RoutineHandle playSoundRoutine;
    float MAX_SOUND_DISTANCE = 0.0f;
    bool isDie = false;
};
