#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "actors/Bullet.h"
#include "engine/scene/Ref.h"
#include "progression/SoundDefine.h"

namespace physics {
struct CollisionInfo;
}

// A straight shot's definition. The shot itself reads its tuning from the named properties "ExplosionPath",
// "Speed", "Lifetime" and "FullSizeTime", which every shot's definition carries.
class GunBulletDef : public BulletDef {
public:
    float speed = 0.0f;
    float fullSizeTime = 0.0f;

    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(GunBulletDef);

// The blades a swordsman throws off as his dash starts.
class KillBillShadowDef : public GunBulletDef {};
REGISTER_OBJECT_DEF(KillBillShadowDef);

// A hero's straight shot: a bullet, a thrown blade, a shield wave. It leaves small and grows to full size, flies
// at one speed until its lifetime (or its range) is used up, and hurts the first enemy or obstacle it meets,
// ending there unless it pierces. Ground and everything else it passes through.
class GunBullet : public LevelObject {
public:
    static constexpr float START_SIZE_SCALE = 0.25f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void SyncPosition(float ratio) override;
    void Run(float dt) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;

    void SetDamage(int value) { damage = value; }
    int GetDamage() const { return damage; }
    // A piercing shot is a sensor: it hurts each thing it passes once and flies on.
    void SetGoThrough(bool value);
    bool IsGoThrough() const { return goThrough; }
    // How far it flies: its lifetime becomes range / speed. A shot that does not move keeps its lifetime.
    void SetRange(float range);
    void SetLifeTime(float value) { lifetime = value; }
    void SetLifetime(float value) { lifetime = value; }
    float GetLifetime() const { return lifetime; }
    float GetSpeed() const { return speed; }
    float GetTimer() const { return timer; }
    float GetCurrentScale() const { return currentScale; }
    // Flies along direction (of length 1) and turns to face it.
    void SetDirection(physics::Vector2 direction);
    void SetImpactSound(const SoundDefine::SoundInfo& sound) { impactSound = sound; }
    const SoundDefine::SoundInfo& GetImpactSound() const { return impactSound; }
    const std::string& GetExplosionPath() const { return explosionPath; }

    // Ends the shot unless it pierces.
    void Hit();
    // Ends the shot, leaving its end effect where it is.
    void Explode();

private:
    void CollisionCheck(const physics::CollisionInfo& info);
    void ScaleBody(float value);

    std::string explosionPath;
    engine::Ref<engine::SceneObject> displayNode;
    int damage = 1;
    float speed = 0.0f;
    float lifetime = 0.0f;
    float timer = 0.0f;
    bool goThrough = false;
    float fullSizeTime = 0.1f;
    float currentScale = START_SIZE_SCALE;
    float lastScale = START_SIZE_SCALE;
    float baseRadius = 0.0f;
    SoundDefine::SoundInfo impactSound;
};
