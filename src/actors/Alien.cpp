/*
 * Adds animation and death effects to a static enemy. SetSceneNode caches the display node's
 * animator, which PlayAnim then drives by translating state names into triggers and the "Run"
 * flag. Die spawns a puff and blood droplets as scene nodes of their own, and the pool functions
 * put the animators and particles of used nodes back for their next use.
 */
#include "actors/Alien.h"

#include <cmath>

#include "actors/EnemyRules.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29578f;
// How far from its centre, against the blow, the droplets start.
constexpr float BLOOD_OFFSET = 0.5f;

}  // namespace

void Alien::Reset() {
    StaticEnemy::Reset();
    animator.Reset();
}

void Alien::SetSceneNode(engine::SceneObject* node) {
    StaticEnemy::SetSceneNode(node);
    // Cleared first, so a node without a display doesn't keep the previous one's animator.
    animator.Reset();
    if (engine::SceneObject* display = displayNode.Get()) animator = display->GetComponent<engine::Animator>();
}

void Alien::UpdateState(float dt) { StaticEnemy::UpdateState(dt); }

// "Run" is a flag that holds until "Idle" or "Attack" clears it, while "Attack" and "Alert" are
// one-time triggers. Other names change nothing.
void Alien::PlayAnim(const std::string& animName) {
    engine::Animator* machine = animator.Get();
    if (machine == nullptr) return;
    if (animName == "Attack") {
        machine->SetTrigger("Attack");
        machine->SetBool("Run", false);
    } else if (animName == "Chase") {
        machine->SetBool("Run", true);
    } else if (animName == "Idle") {
        machine->SetBool("Run", false);
    } else if (animName == "Alert") {
        machine->SetTrigger("Alert");
    }
}

float Alien::RotationFromUp(physics::Vector2 direction) {
    // Up turned by a degrees counter-clockwise is (-sin a, cos a).
    return std::atan2(-direction.x, direction.y) * RADIANS_TO_DEGREES;
}

bool Alien::Die() {
    // When the base refuses the death, no effects spawn.
    if (!StaticEnemy::Die()) return false;
    ObjectSpawner* objects = ObjectSpawner::Instance();
    // The death itself has already happened, so a missing spawner costs only the effects.
    if (objects == nullptr) return true;

    // The puff, facing the way the alien did.
    if (!deadFXName.empty()) {
        if (engine::SceneObject* puff = objects->SpawnSceneNode(deadFXName)) {
            engine::Transform& t = puff->GetTransform();
            t.SetPosition({position.x, position.y, 0.0f});
            t.SetLocalScale({direction == 1 ? 1.0f : -1.0f, 1.0f, 1.0f});
        }
    }
    // Droplets thrown away from the blow.
    if (GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) > 0) {
        if (engine::SceneObject* blood = objects->SpawnSceneNode("AlienDeathBlood")) {
            // With a hitNormal of (-1, 0), away is (1, 0): the droplets start 0.5 to the right of
            // the centre, turned by -90 degrees.
            const physics::Vector2 away{-hitNormal.x, -hitNormal.y};
            const physics::Vector2 at = GetCenterPosition() + away * BLOOD_OFFSET;
            engine::Transform& t = blood->GetTransform();
            t.SetPosition({at.x, at.y, 0.0f});
            t.SetLocalRotation(RotationFromUp(away));
        }
    }
    return true;
}

void Alien::ResetPool(engine::SceneObject& node) {
    EnemyRules::ResetDisplayMachine(node, {"Run", "Alert", "Attack"});
}

void Alien::ResetDeathPool(engine::SceneObject& node) {
    if (auto* machine = node.GetComponent<engine::Animator>()) machine->SetTrigger("Reset");
}

void Alien::ResetDeathBloodPool(engine::SceneObject& node) {
    EnemyRules::RewindParticles(node);
}
