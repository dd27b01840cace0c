#pragma once

#include <string>

#include "actors/StaticEnemy.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Ref.h"

// The ground alien of the sections: a StaticEnemy whose "Display" state machine shows what it does, and
// that leaves a puff (and, with effects on, a spray of droplets away from the blow) when it dies.
class Alien : public StaticEnemy {
public:
    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void UpdateState(float dt) override;
    bool Die() override;
    void PlayAnim(const std::string& animName) override;

    engine::Animator* GetAnimator() const { return animator.Get(); }

    // Reset actions of the template pools: an alien back to standing, a death puff and the droplets rewound.
    static void ResetPool(engine::SceneObject& node);
    static void ResetDeathPool(engine::SceneObject& node);
    static void ResetDeathBloodPool(engine::SceneObject& node);

    // The local rotation, in degrees, that turns straight up into direction.
    static float RotationFromUp(physics::Vector2 direction);

private:
    engine::Ref<engine::Animator> animator;
};
