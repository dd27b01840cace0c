#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "actors/Character.h"
#include "core/ObjectDef.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
}

// The design values of a bomber.
class BomberEnemyDef : public ObjectDef {
public:
    std::string explosionPath;
    float meetTime = 0.0f;
    float explosionScale = 1.0f;
    float explosionTime = 0.0f;
    float speed = 0.0f;

    void ReadFields(const nlohmann::json& document) override;
};

REGISTER_OBJECT_DEF(BomberEnemyDef);

// A little runner with a lit bomb: as the hero is about to reach it, it lights the fuse and runs at him, and
// blows up when the fuse runs out, when it is hit, or when an invincible hero runs into it. Its blast hurts
// the hero like any enemy blast.
class BomberEnemy : public Character {
public:
    enum class State : int { IDLE = 0, CHASE = 1, FALL = 2 };

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void InitSectionProperties(const std::vector<std::string>& sectionProperties) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void SetDirection(int value) override;
    void UpdateState(float dt) override;
    // It goes up in its blast.
    bool Die() override;
    // Its blast goes off here, right after the step in which it died.
    void PostRun(float dt) override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    bool ShouldChasePlayer() const;
    void SetState(State value);

    State GetState() const { return state; }
    bool IsFuseBurning() const { return isWaitingForExplosion; }
    float GetTimer() const { return timer; }
    float GetMeetTime() const { return meetTime; }

private:
    void Explode();

    bool blastPending = false;
    // Fields in their declared order.
    State state = State::IDLE;
    engine::Ref<engine::SceneObject> displayNode;
    float meetTime = 0.0f;
    float explosionTime = 0.0f;
    float explosionScale = 1.0f;
    float speed = 0.0f;
    std::string explosionPath;
    bool isWaitingForExplosion = false;
    float timer = 0.0f;
    bool shouldChase = false;
};
