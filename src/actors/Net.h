#pragma once

#include "core/LevelObject.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"

namespace physics {
struct CollisionInfo;
}

// The thrown net: it flies under gravity and kills the vulnerable hero it touches, then collapses over him
// and goes where he goes until its animation ends it. An invincible hero's body does not meet it at all.
class Net : public LevelObject {
public:
    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void PostRun(float dt) override;

    void CollisionCheck(const physics::CollisionInfo& info);
    void AttachToPlayer();

    bool IsAttached() const { return attachToPlayer; }
    physics::Vector2 GetOffsetPosition() const { return offsetPosition; }

    static constexpr float MASS = 0.1f;

private:
    // Fields in their declared order.
    engine::Ref<engine::Animator> animator;
    bool attachToPlayer = false;
    physics::Vector2 offsetPosition;
};
