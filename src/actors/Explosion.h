#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "core/LevelObject.h"
#include "core/ObjectDef.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"
#include "progression/SoundDefine.h"

class HitBoxHolder;

namespace physics {
struct CollisionInfo;
}

// An explosion's definition: the sound it goes off with.
class ExplosionDef : public ObjectDef {
public:
    SoundDefine::SCENENODE explosionSFX = SoundDefine::SCENENODE::EXPLOSION;

    // "explosionSFX": the scene-node sound's number.
    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(ExplosionDef);

// A blast whose reach is the box its animation draws: the clip switches the scene object's HitBoxHolder on,
// grows and shrinks it, switches it off and finally turns the whole object off, which ends the explosion. While
// the box is on, whatever of the hurt side lies inside it is hit in every step. The hero's blasts (his slam,
// his air strike) hurt enemies and obstacles; everyone else's hurt him, and so does a blast nobody took a side
// for.
class Explosion : public LevelObject {
public:
    enum class EMODE : int { PLAYER = 0, ENEMIES = 1 };
    using KillCallback = std::function<void()>;
    using ResultCallback = std::function<void(int)>;

    void Reset() override;
    void InitObjectDef(const ObjectDef& definition) override;
    void SetSceneNode(engine::SceneObject* node) override;
    void PostInit() override;
    void SetupBody() override;
    void Run(float dt) override;

    void SetMode(EMODE value);
    EMODE GetMode() const { return mode; }
    void SetDamage(int value) { damage = value; }
    int GetDamage() const { return damage; }
    void RegisterKillCallback(KillCallback callback) { killCallback = std::move(callback); }
    void RegisterResultCallback(ResultCallback callback) { resultCallback = std::move(callback); }
    int GetNumKilled() const { return numKilled; }
    int GetApplyDamageMask() const { return applyDamageMask; }
    HitBoxHolder* GetHitBox() const;

    // The pooled blast coming back: its clip starts over, so that the next take plays it from the beginning.
    static void ResetPool(engine::SceneObject& node);

private:
    void CollisionCheck(const physics::CollisionInfo& info);

    engine::Ref<HitBoxHolder> hitBox;
    int applyDamageMask = 0;
    int damage = 1;
    ResultCallback resultCallback;
    KillCallback killCallback;
    int numKilled = 0;
    SoundDefine::SCENENODE explosionSFX = SoundDefine::SCENENODE::EXPLOSION;
    physics::Vector2 oldMin;
    physics::Vector2 oldMax;
    EMODE mode = EMODE::ENEMIES;
};
