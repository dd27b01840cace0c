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

// The biker's definition declares these, but the biker reads the same values from its named properties
// ("MeetTime", "RideSpeed", "RunSpeed", "EjectHeight", "EjectInvincibleTime", "WheelRadius").
class BikerEnemyDef : public ObjectDef {
public:
    float meetTime = 0.0f;
    float runSpeed = 0.0f;
    float rideSpeed = 0.0f;
    float ejectHeight = 0.0f;
    float ejectInvincibleTime = 0.0f;
    float wheelRadius = 0.0f;

    void ReadFields(const nlohmann::json& document) override;
};

REGISTER_OBJECT_DEF(BikerEnemyDef);

// A rider on a motorbike who races at the hero as he is about to reach him. The first hit throws him off the
// bike, briefly untouchable, and he runs on; the next hit kills him. Touching him kills a vulnerable hero.
class BikerEnemy : public Character {
public:
    enum class State : int { IDLE = 0, RUN = 1, FALL = 2, JUMP = 3 };
    static constexpr float RADIANS_TO_DEGREES = 57.29578f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void SyncPosition(float ratio) override;
    void Run(float dt) override;
    void InitSectionProperties(const std::vector<std::string>& sectionProperties) override;
    void InitObjectDef(const ObjectDef& definition) override;
    // The damage does not matter: on the bike a hit throws him off, on foot it kills him.
    bool GetHit(int damage, const physics::CollisionInfo& info) override;
    void UpdateState(float dt) override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    bool ShouldChasePlayer() const;
    void SetState(State value);

    State GetState() const { return state; }
    bool IsOnBike() const { return isOnBike; }
    bool IsUntouchable() const { return isInvincible; }
    bool IsEjectPending() const { return needEject; }
    float GetMeetTime() const { return meetTime; }
    float GetWheelRotateAngle() const { return wheelRotateAngle; }
    const std::vector<engine::Ref<engine::SceneObject>>& GetWheelNodes() const { return bikeWheelNodes; }
    engine::SceneObject* GetBikeNode() const { return bikeNode.Get(); }

private:
    float CurrentSpeed() const { return isOnBike ? rideSpeed : runSpeed; }
    void Eject();

    // Fields in their declared order.
    State state = State::IDLE;
    float timer = 0.0f;
    bool isOnBike = true;
    float meetTime = 0.0f;
    float rideSpeed = 0.0f;
    float runSpeed = 0.0f;
    float ejectHeight = 0.0f;
    float ejectInvincibleTime = 0.0f;
    float wheelRadius = 1.0f;
    engine::Ref<engine::SceneObject> bikeNode;
    std::vector<engine::Ref<engine::SceneObject>> bikeWheelNodes;
    bool needEject = false;
    bool isInvincible = false;
    float oldWheelRotateAngle = 0.0f;
    float wheelRotateAngle = 0.0f;
    bool isChasing = false;
};
