#pragma once

#include "actors/Player.h"
#include "actors/PlayerDef.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"

namespace physics {
class Shape;
}

// The orb-thrower's definition; his reach and throw time are named properties of it.
class JediPlayerDef : public PlayerDef {};

REGISTER_OBJECT_DEF(JediPlayerDef);

// The hero who throws an orb. It leaves his hand when an enemy or breakable obstacle is in reach ahead, flies out
// to just past it and comes back to the hand, following him as he runs, and hurts whatever it passes through on
// the way out and back. In his own dash he turns into a big orb himself.
class Jedi : public Player {
public:
    static constexpr const char* DASH_FORM_PATH = "Jedi_Dash_Orb";
    static constexpr const char* DASH_FORM_NAME = "Jedi_Transform";
    static constexpr const char* DASH_FORM_ANIMATION = "JediOrbGrow";
    // The orb form's body: a circle of this radius about his centre.
    static constexpr float DASH_BODY_RADIUS = 3.0f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SyncPosition(float ratio) override;
    void PostRun(float dt) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    void Unspawn() override;
    void PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) override;
    bool HasDashShieldEffect() const override { return false; }
    bool ProcessAnimationEvent(const std::string& name, const std::string& parameter) override;
    void StartDash(float time, int type) override;
    void EndDash() override;
    void UpdateAttackControl(float dt) override;

    // Whether something to hit lies ahead of his hand; sets the reach and length of the throw it would make.
    bool ShouldThrow();
    // The orb leaves the hand (the throw clip's event).
    void Throw();
    // The orb's contact: the first step of it hurts an enemy or obstacle; the orb flies on.
    void BallCollisionCheck(const physics::CollisionInfo& info);

    bool HasBall() const { return hasBall; }
    float GetBallDistance() const { return ballDistance; }
    float GetBallMoveTime() const { return ballMoveTime; }
    physics::Vector2 GetBallPosition() const { return ballCurrentPos; }
    physics::Body* GetBallBody() const { return ballBody; }
    engine::SceneObject* GetOrb() const { return jediOrb.Get(); }
    engine::SceneObject* GetBallNode() const { return ballNode.Get(); }
    engine::SceneObject* GetDashForm() const { return specialSkillSceneNode.Get(); }
    physics::Shape* GetOriginalBodyShape() const { return originalBodyShape; }
    physics::Shape* GetDashBodyShape() const { return dashBodyShape; }

private:
    void UpdateBallFlight(float dt);
    void CatchBall();

    // Fields in their declared order.
    physics::Vector2 handDetectOffset{-0.6f, 1.0f};
    engine::Ref<engine::SceneObject> ballNode;
    physics::Body* ballBody = nullptr;
    float ballRadius = 0.4f;
    float maxBallDistance = 6.0f;
    float minBallDistance = 2.0f;
    float maxThrowTime = 0.8f;
    bool hasBall = true;
    float ballDistance = 0.0f;
    float ballMoveTime = 0.0f;
    float ballMoveTimer = 0.0f;
    physics::Vector2 ballStartPos;
    physics::Vector2 ballCurrentPos;
    physics::Vector2 ballOldPos;
    engine::Ref<engine::SceneObject> jediOrb;
    float throwDistanceOffset = 2.0f;
    // A handle: a restart retires the spawner's effects under the hero, and the next dash makes a new one.
    engine::Ref<engine::SceneObject> specialSkillSceneNode;
    physics::Shape* originalBodyShape = nullptr;
    physics::Shape* dashBodyShape = nullptr;
};
