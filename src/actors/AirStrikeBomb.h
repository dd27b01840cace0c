#pragma once

#include <memory>

#include "actors/Bullet.h"
#include "core/LevelObject.h"
#include "core/ObjectDef.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"
#include "physics/CollisionInfo.h"

// The bomb reads nothing of its definition; its speed is the object's "Speed" property.
class AirStrikeBombDef : public BulletDef {};
REGISTER_OBJECT_DEF(AirStrikeBombDef);

// One bomb of the air strike: it comes from above the screen whistling, and blows up whatever it first meets
// (ground, an enemy, an obstacle) with a blast that spares the hero.
class AirStrikeBomb : public LevelObject {
public:
    static constexpr float BOMB_EXPLOSION_SCALE = 3.0f;
    static constexpr int SURE_KILL_DAMAGE = 1000;

    float speed = 0.0f;

    void Reset() override;
    void SetupBody() override;
    void InitObjectDef(const ObjectDef& definition) override;
    void Run(float dt) override;
    void PostRun(float dt) override;
    void Unspawn() override;

    void SetDirection(physics::Vector2 direction);
    // True while its own whistle still sounds: the strike goes on for it.
    bool IsFallingSoundPlaying() const;
    engine::AudioSource* GetFallingSound() const { return fallingSound.Get(); }

private:
    void CollisionCheck(const physics::CollisionInfo& info);
    void Explode();

    // What the bomb met in this step. The world lets no body come or go during its step, so the blast and the hit
    // wait for the step to end.
    bool hasHit = false;
    physics::CollisionInfo hitInfo;
    engine::Ref<LevelObject> hitObject;
    // The sound channel is shared: it is ours only while it still plays our clip.
    engine::Ref<engine::AudioSource> fallingSound;
    std::shared_ptr<engine::AudioClip> fallingClip;
};
