#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/LevelObject.h"
#include "core/ObjectDef.h"
#include "progression/SoundDefine.h"

namespace physics {
struct CollisionInfo;
}

// A scene-node sound id written by name ("COLLECTED_BIG_MEDAL") or by number; anything else keeps the fallback.
SoundDefine::SCENENODE ReadSceneNodeSound(const nlohmann::json& value, SoundDefine::SCENENODE fallback);

// A medal's worth and the sound of its collection.
class MedalDef : public ObjectDef {
public:
    int amount = 0;
    SoundDefine::SCENENODE sfxCollected = SoundDefine::SCENENODE::COLLECTED_MEDAL;

    void ReadFields(const nlohmann::json& document) override;
};

REGISTER_OBJECT_DEF(MedalDef);

// The soft currency lying in the level. It waits as a sensor, so it never pushes the hero; a burst throws it
// out solid against the ground until it settles; a magnet or a saucer's reward sends it flying to the hero.
class Medal : public LevelObject {
public:
    int amount = 0;
    SoundDefine::SCENENODE sfxCollected = SoundDefine::SCENENODE::COLLECTED_MEDAL;
    bool lockToPlayer = false;
    float lockPlayerSpeed = 0.0f;
    bool stopBursting = false;
    float burstTime = 0.0f;

    void Reset() override;
    void SetupBody() override;
    void Run(float dt) override;
    void InitObjectDef(const ObjectDef& definition) override;

    void SetLockToPlayer(float speed);
    void SetBurst(float velocityX, float velocityY);
    int GetAmount() const { return amount; }
    void Collected();

    // The pooled collect sparkle coming back: its particles start over from the beginning.
    static void ResetPool(engine::SceneObject& node);

private:
    void CollisionCheck(const physics::CollisionInfo& info);
};
