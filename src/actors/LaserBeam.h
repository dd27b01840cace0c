#pragma once

#include "core/LevelObject.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"
#include "progression/SoundDefine.h"

namespace physics {
struct CollisionInfo;
}

// The beam a gunner fires while he dashes: it leaves tall, narrows over half a second, blinks out, and travels
// with him all the while. It pierces everything; its body takes part in one step and then rests for a tenth of
// a second, so whatever stays inside it is hurt about ten times a second.
class LaserBeam : public LevelObject {
public:
    enum class State : int { SHRINK = 0, BLINK = 1 };

    static constexpr float COLLISION_PERIOD = 0.1f;
    static constexpr float SHRINK_TIME = 0.5f;
    static constexpr float BLINK_TIME = 0.24f;
    static constexpr float BLINK_PERIOD = 0.08f;
    static constexpr float SCALE_X = 5.0f;
    static constexpr float SCALE_Y_START = 5.0f;
    static constexpr float SCALE_Y_END = 0.5f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void SyncPosition(float ratio) override;
    void Run(float dt) override;
    void PostRun(float dt) override;
    void PostInit() override;

    void SetDamage(int value) { damage = value; }
    int GetDamage() const { return damage; }
    void SetImpactSound(const SoundDefine::SoundInfo& sound) { impactSound = sound; }
    // Where its owner is now, and how fast he goes.
    void SyncState(physics::Vector2 newPosition, physics::Vector2 velocity);

    State GetState() const { return state; }
    physics::Vector2 GetCurrentScale() const { return currentScale; }
    bool IsDisplayShown() const;

private:
    void CollisionCheck(const physics::CollisionInfo& info);
    void ScaleBody();

    float timer = 0.0f;
    engine::Ref<engine::SceneObject> displayNode;
    int damage = 1;
    bool shouldCollide = true;
    float lastCollideTime = 0.0f;
    physics::Vector2 currentScale{SCALE_X, SCALE_Y_START};
    physics::Vector2 lastScale{SCALE_X, SCALE_Y_START};
    State state = State::SHRINK;
    SoundDefine::SoundInfo impactSound;
};
