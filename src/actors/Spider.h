#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "actors/Character.h"
#include "core/ObjectDef.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"

namespace engine {
class SceneObject;
}

// The design values of a spider.
class SpiderDef : public ObjectDef {
public:
    float meetTime = 0.0f;
    float mass = 1.0f;
    float speed = 0.0f;
    float jumpHeight = 0.0f;
    float faceRange = 0.0f;
    float hugFaceTime = 0.0f;

    void ReadFields(const nlohmann::json& document) override;
};

REGISTER_OBJECT_DEF(SpiderDef);

// A big spider that scuttles at the coming hero and leaps when its jump will meet his head. Only a hit on the
// face kills him, and then it clings to his face for a while before it drops off; any other touch of a
// vulnerable hero does nothing.
class Spider : public Character {
public:
    enum class State : int { IDLE = 0, CHASE = 1, JUMP = 2, FALL = 3, HUG_FACE = 4 };
    // Its tilt while it clings to the hero's face, towards its facing.
    static constexpr float HUG_FACE_ROTATE_ANGLE = 60.0f;

    void Reset() override;
    void SetSceneNode(engine::SceneObject* node) override;
    void SetupBody() override;
    void InitSectionProperties(const std::vector<std::string>& sectionProperties) override;
    void InitObjectDef(const ObjectDef& definition) override;
    void PostInit() override;
    void SetDirection(int value) override;
    void UpdateState(float dt) override;
    void CollisionCheck(const physics::CollisionInfo& info) override;

    bool ShouldChasePlayer(physics::Vector2 heroPosition) const;
    // Whether a leap now meets the hero at p with his head: between his feet and the top of his head.
    bool CanJump(physics::Vector2 p) const;
    // Whether its top reaches his face from in front of him.
    bool IsHitPlayerFace() const;
    void SetState(State value);

    State GetState() const { return state; }
    float GetMeetTime() const { return meetTime; }
    float GetJumpSpeed() const { return jumpSpeed; }
    float GetJumpTime() const { return jumpTime; }
    float GetBodyHeight() const { return height; }
    physics::Vector2 GetHugOffset() const { return hugOffset; }
    bool IsHugPending() const { return needHugFace; }
    engine::SceneObject* GetDisplayNode() const { return displayNode.Get(); }

private:
    // Fields in their declared order.
    State state = State::IDLE;
    engine::Ref<engine::SceneObject> displayNode;
    float meetTime = 0.0f;
    float mass = 1.0f;
    float speed = 0.0f;
    float jumpHeight = 0.0f;
    float faceRange = 0.0f;
    float hugFaceTime = 0.0f;
    float jumpSpeed = 0.0f;
    float jumpTime = 0.0f;
    float height = 0.0f;
    bool needHugFace = false;
    physics::Vector2 hugOffset;
    float timer = 0.0f;
};
