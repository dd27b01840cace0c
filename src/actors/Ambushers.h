#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "actors/Character.h"
#include "actors/HitBoxHolder.h"
#include "core/ObjectDef.h"
#include "engine/anim/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"

namespace engine {
class Material;
class SceneObject;
}  // namespace engine

namespace physics {
class Body;
struct CollisionInfo;
}  // namespace physics

// The enemies that lie in wait and time their appearance to the hero's arrival. Touching any of them kills a
// hero who is not invincible; an invincible one kills them. They die silently: no kill report, no reward.

class DiggerEnemyDef : public ObjectDef {
public:
    float meetTime = 0.0f;
    float digTimePerPile = 0.5f;
    float riseTime = 1.0f;

    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(DiggerEnemyDef);

// Hidden underground, it throws up a row of dirt piles one after the other and then rises out of the ground, so
// that it stands up just before the hero arrives.
class DiggerEnemy : public Character {
public:
    enum class State : int { IDLE = 0, UNDERGROUND = 1, DIG = 2, FALL = 3, RISE = 4 };

    // What it meets while it digs (nothing), while it rises (the hero and his shots), and once it is up.
    static constexpr int NORMAL_MASK = 179;
    static constexpr int RISE_MASK = 130;
    // The smallest its body gets while it rises, so the body never folds to nothing.
    static constexpr float MIN_RISE_SCALE = 0.1f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void SyncPosition(float ratio) override;
    void InitSectionProperties(const std::vector<std::string>& sectionProperties) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    void SetDirection(int value) override;
    void UpdateState(float dt) override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    bool ShouldDig() const;
    void StartDig(int pile);
    void SetDigPileAlpha(int pile, float alpha);
    void ScaleRiseShape(float value);

    State GetState() const { return state; }
    int GetNumDirtPiles() const { return numDirtPiles; }
    int GetCurDirtPile() const { return curDirtPile; }
    float GetMeetTime() const { return meetTime; }
    float GetDisplayNodeOffsetY() const { return displayNodeOffsetY; }
    engine::SceneObject* GetDisplayNode() const { return displayNode.Get(); }
    engine::SceneObject* GetGroundMaskNode() const { return groundMaskNode.Get(); }
    engine::SceneObject* GetDirtPile(int pile) const;
    float GetDirtPileAlpha(int pile) const;

private:
    // Fields in their declared order.
    engine::Ref<engine::SceneObject> displayNode;
    std::vector<engine::Ref<engine::SceneObject>> dirtPileNodes;
    std::vector<engine::Material*> dirtPileMaterials;
    engine::Ref<engine::SceneObject> groundMaskNode;
    int numDirtPiles = 0;
    int curDirtPile = 0;
    float timer = 0.0f;
    State state = State::UNDERGROUND;
    float meetTime = 0.0f;
    float digTimePerPile = 0.5f;
    float riseTime = 1.0f;
    int normalMask = NORMAL_MASK;
    int riseMask = RISE_MASK;
    float displayNodeOffsetY = 0.0f;
    float prevDisplayNodeOffsetY = 0.0f;
};

class HangerEnemyDef : public ObjectDef {
public:
    float meetTime = 0.0f;
    float downStartSpeed = 10.0f;
    float minDownTime = 0.5f;
    float upSpeed = 6.0f;
    float stopTime = 1.0f;
    float groundOffset = 0.5f;

    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(HangerEnemyDef);

// Hangs on a rope above the track, drops with a deceleration that brings it to rest above the ground just as the
// hero arrives, stays, and climbs back up and away.
class HangerEnemy : public Character {
public:
    enum class State : int { IDLE = 0, DOWN = 1, STAY = 2, UP = 3 };

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void SyncPosition(float ratio) override;
    void InitSectionProperties(const std::vector<std::string>& sectionProperties) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    void UpdateState(float dt) override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    void DetectGround();
    // Also keeps the deceleration that stops the drop in time.
    bool ShouldGoDown();

    State GetState() const { return state; }
    float GetGroundHeight() const { return groundHeight; }
    bool HasDetectedGround() const { return hasDetectedGround; }
    float GetAccel() const { return accel; }
    float GetDropHeight() const { return height; }
    physics::Vector2 GetStartPosition() const { return startPosition; }
    engine::SceneObject* GetRopeNode() const { return ropeNode.Get(); }

private:
    // Fields in their declared order.
    engine::Ref<engine::SceneObject> ropeNode;
    State state = State::IDLE;
    float timer = 0.0f;
    float meetTime = 0.0f;
    float minDownTime = 0.5f;
    float downStartSpeed = 10.0f;
    float upSpeed = 6.0f;
    float stopTime = 1.0f;
    float groundOffset = 0.5f;
    bool hasDetectedGround = false;
    float groundHeight = 0.0f;
    float height = 0.0f;
    float accel = 0.0f;
    physics::Vector2 startPosition;
};

class HammerSwingerEnemyDef : public ObjectDef {
public:
    float swingWaitTime = 1.0f;
    float swingMaxDistance = 3.0f;
    float swingMaxDistanceTime = 0.3f;
    float hammerRadius = 0.4f;

    void ReadFields(const nlohmann::json& document) override;
};
REGISTER_OBJECT_DEF(HammerSwingerEnemyDef);

// Stands on the ground and swings a hammer on a chain at a hero on its own level who is within reach; it cannot
// be hurt while it swings.
class HammerSwingerEnemy : public Character {
public:
    enum class State : int { IDLE = 0, ATTACK = 1, FALL = 2 };

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void PostUpdate() override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    void Unspawn() override;
    // Nothing while it swings; otherwise it dies, and answers whether this very hit killed it.
    bool GetHit(int damage, const physics::CollisionInfo& info) override;
    void SetDirection(int value) override;
    void UpdateState(float dt) override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    bool ShouldAttack(physics::Vector2 heroPosition) const;
    void HammerCollisionCheck(const physics::CollisionInfo& info);

    State GetState() const { return state; }
    bool IsInvincible() const { return isInvincible; }
    float GetTimer() const { return timer; }
    physics::Body* GetHammerBody() const { return hammerBody; }
    physics::Vector2 GetHitObjectPosition() const { return hitObjectPosition; }
    engine::Animator* GetAnimator() const { return animator.Get(); }
    engine::SceneObject* GetDisplayNode() const { return displayNode.Get(); }
    engine::LineRenderer* GetChainRenderer() const { return chainRenderer.Get(); }

private:
    void SetState(State next);
    // The hammer head's place in the simulation, from where its picture hangs off the swinger.
    physics::Vector2 HitObjectWorldPosition() const;

    // Fields in their declared order.
    State state = State::IDLE;
    engine::Ref<engine::SceneObject> displayNode;
    float timer = 0.0f;
    engine::Ref<engine::Animator> animator;
    float swingWaitTime = 1.0f;
    float swingMaxDistance = 3.0f;
    float swingMaxDistanceTime = 0.3f;
    float hammerRadius = 0.4f;
    int swingAnimStateHash = 0;
    engine::Ref<HitObjectTrackerHolder> hitObjectTracker;
    engine::Transform* hitObject = nullptr;
    physics::Vector2 hitObjectPosition;
    physics::Body* hammerBody = nullptr;
    engine::Ref<engine::LineRenderer> chainRenderer;
    bool isInvincible = false;
};
