#pragma once

#include <nlohmann/json_fwd.hpp>

#include "actors/Character.h"
#include "core/ObjectDef.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"

namespace engine {
class SceneObject;
}

// The design values of a net thrower.
class NetThrowerEnemyDef : public ObjectDef {
public:
    float throwSpeed = 0.0f;
    float throwAngle = 0.0f;  // degrees above the horizontal
    float throwWaitTime = 0.0f;

    void ReadFields(const nlohmann::json& document) override;
};

REGISTER_OBJECT_DEF(NetThrowerEnemyDef);

// A hunter who stands his ground, faces the hero and throws a net whenever its flight will meet him, then
// waits before the next throw. Touching him kills a vulnerable hero.
class NetThrowerEnemy : public Character {
public:
    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    void SetDirection(int value) override;
    void UpdateState(float dt) override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    // Whether a net thrown now meets the hero at p between his feet and the top of his head.
    bool CanShoot(physics::Vector2 p) const;
    void ThrowNet();

    float GetTimer() const { return timer; }
    float GetThrowTime() const { return throwTime; }
    physics::Vector2 GetGunPointOffset() const { return gunPointOffset; }
    engine::SceneObject* GetDisplayNode() const { return displayNode.Get(); }

private:
    // Fields in their declared order.
    engine::Ref<engine::SceneObject> displayNode;
    physics::Vector2 gunPointOffset;
    float throwSpeed = 0.0f;
    float throwAngle = 0.0f;
    float throwWaitTime = 0.0f;
    float throwSpeedX = 0.0f;
    float throwSpeedY = 0.0f;
    float throwTime = 0.0f;
    float timer = 0.0f;
};
