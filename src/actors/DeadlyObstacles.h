#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "actors/Character.h"
#include "core/LevelObject.h"
#include "core/ObjectDef.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

namespace physics {
struct CollisionInfo;
}

// The hazards a section lays in the hero's path. All but the barrel kill a hero who is not invincible; an
// invincible hero breaks most of them. Those with hit points lose them to hits and are destroyed at none.

// A fixed laser gate or row of spikes ("long" in its name). It kills the hero and any enemy pushed into it.
class Rock : public LevelObject {
public:
    static constexpr int HIT_POINTS = 100;

    void SetupBody() override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    bool GetHit(int damage, const physics::CollisionInfo& info) override;

    bool IsSpike() const { return isSpike; }
    int GetHp() const { return hp; }

private:
    void CollisionCheck(const physics::CollisionInfo& info);
    void PlayImpactSound() const;

    int hp = HIT_POINTS;
    bool isSpike = false;
};

// Its definition's fields are declared for the editor; the rocket reads its named properties instead.
class RocketDef : public ObjectDef {
public:
    float mass = 1.0f;
    float speed = 15.0f;
    std::string explosionPath;
    float explosionScale = 1.0f;

    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(RocketDef);

// Waits beyond the screen's right edge, placed so that flying left it meets the hero where the section put it,
// shows a notice arrow, flies once on screen and explodes on contact.
class Rocket : public LevelObject {
public:
    static constexpr float ARROW_DISPLAY_DISTANCE = 35.0f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void Run(float dt) override;
    void PostRun(float dt) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    bool GetHit(int damage, const physics::CollisionInfo& info) override;

    void Launch();
    void Explode();

    bool HasLaunched() const { return hasLaunched; }
    float GetPlacePosX() const { return placePosX; }
    float GetSpeed() const { return speed; }
    engine::SceneObject* GetDisplayNode() const { return displayNode.Get(); }

private:
    void CollisionCheck(const physics::CollisionInfo& info);

    // Fields in their declared order.
    float explosionScale = 1.0f;
    std::string explosionPath;
    float speed = 0.0f;
    float mass = 1.0f;
    engine::Ref<engine::SceneObject> displayNode;
    bool hasLaunched = false;
    float placePosX = 0.0f;
    int hp = 100;
    // Burst inside the world's step; the blast comes after it.
    bool pendingBlast = false;
};

class MineDef : public ObjectDef {
public:
    std::string explosionPath;
    float explosionScale = 1.0f;

    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(MineDef);

// A trap that explodes as soon as the hero touches it; its blast hurts only a hero it can touch.
class Mine : public LevelObject {
public:
    void Reset() override;
    void SetupBody() override;
    void InitObjectDef(const ObjectDef& definition) override;
    void Unspawn() override;

    void Explode();

private:
    void CollisionCheck(const physics::CollisionInfo& info);

    float explosionScale = 1.0f;
    std::string explosionPath;
    bool pendingBlast = false;
};

// Declared for the editor; the barrel reads its named properties instead.
class BarrelDef : public ObjectDef {
public:
    std::string explosionPath;
    float explosionScale = 1.0f;
    int damage = 1;
    int mass = 1;
    int hp = 1;

    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(BarrelDef);

// Read by nothing: the broken barrel's pieces are only shown.
class BrokenBarrelDef : public ObjectDef {};
REGISTER_OBJECT_DEF(BrokenBarrelDef);

// An explosive barrel: shot to pieces, or run into by an invincible hero, it blows up on the hero's side, killing
// enemies and breaking obstacles around it, never the hero.
class Barrel : public LevelObject {
public:
    void Reset() override;
    void SetupBody() override;
    void PostRun(float dt) override;
    void InitObjectDef(const ObjectDef& definition) override;
    bool GetHit(int damage, const physics::CollisionInfo& info) override;

    virtual void Explode();

    int GetHp() const { return hp; }
    int GetDamage() const { return damage; }

private:
    void CollisionCheck(const physics::CollisionInfo& info);

    // Fields in their declared order.
    float explosionScale = 1.0f;
    std::string explosionPath;
    int hp = 1;
    int damage = 1;
    float mass = 1.0f;
    bool pendingBlast = false;
};

class WheelDef : public ObjectDef {
public:
    float speed = 8.0f;
    float density = 1.0f;

    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(WheelDef);

// A rolling laser wheel: it waits beyond the right edge like the rocket, rolls left once on screen, falls off
// ledges, and shakes the camera when it lands after a long fall.
class Wheel : public Character {
public:
    enum class State : int { WAIT = 0, ROLL = 1, FALL = 2 };

    // Below this height a big wheel has fallen into the water of the environments that have it.
    static constexpr float WATER_FALL_POS_Y = -3.5f;
    // A fall longer than this lands with a thud and a camera dip.
    static constexpr float HEAVY_LANDING_TIME = 0.35f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void SyncPosition(float ratio) override;
    void Run(float dt) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    void Unspawn() override;
    bool GetHit(int damage, const physics::CollisionInfo& info) override;
    void UpdateState(float dt) override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    void StartRoll();
    void SetState(State next) { state = next; }
    engine::SceneObject* GetDisplayNode();

    State GetState() const { return state; }
    float GetPlacePosX() const { return placePosX; }
    float GetRadius() const { return radius; }
    float GetWheelMass() const { return mass; }
    float GetRotateAngle() const { return rotateAngle; }
    float GetFallTime() const { return fallTime; }
    bool IsBigWheel() const { return isBigWheel; }
    engine::AudioSource* GetRollingSound() const { return rollingSound; }

private:
    // The rolling sound of its size: a repeating level-object sound of its own.
    engine::AudioSource* StartRollingSound() const;

    // Fields in their declared order.
    State state = State::WAIT;
    engine::Ref<engine::SceneObject> displayNode;
    float speed = 0.0f;
    float density = 0.0f;
    float oldRotateAngle = 0.0f;
    float rotateAngle = 0.0f;
    float placePosX = 0.0f;
    int hp = 100;
    float mass = 0.0f;
    float radius = 0.0f;
    engine::AudioSource* rollingSound = nullptr;
    float fallTime = 0.0f;
    float lastPositionY = 0.0f;
    bool isBigWheel = false;
};

// A laser wheel that stays where it stands.
class WheelStatic : public LevelObject {
public:
    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void PostInit() override;
    bool GetHit(int damage, const physics::CollisionInfo& info) override;

    float GetRadius() const { return radius; }

private:
    void CollisionCheck(const physics::CollisionInfo& info);

    engine::Ref<engine::SceneObject> displayNode;
    int hp = 100;
    float radius = 0.0f;
};

// A fixed sensor that kills a hero who is not invincible and never breaks.
class ElectricRod : public LevelObject {
public:
    void SetupBody() override;

private:
    void CollisionCheck(const physics::CollisionInfo& info);
};
