#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"

namespace engine {
class SceneObject;
}

// The helicopter's rope ladder of the pre-run booster: it comes in from behind, catches up with the running
// hero, carries him through the helicopter dash at ground height, then flies off and goes back to its pool.
// While it carries him the hero moves it; it only moves itself while chasing and flying off.
class LadderCtrler : public engine::Behaviour {
public:
    enum class LadderState : int { ChasePlayer = 0, AttachedPlayer = 1, End = 2 };

    // The ladder has caught up with the hero once it is this close to where it aims.
    static constexpr float ATTACH_DISTANCE = 0.2f;
    static constexpr float SMOOTH_TIME = 0.02f;
    static constexpr float MAX_SPEED = 100.0f;

    // Fields: "PlayerAttach" and "HangPointNode" (paths below the ladder), "StartOffset" and "EndOffset" ([x, y, z]).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void LateUpdate() override;

    // Starts the chase from StartOffset.x behind (or ahead of) the hero, at ground height, and hands itself to him.
    void Init();
    void SyncPosition(float x, float y);
    // Lets the hero go: the ladder flies off by EndOffset.
    void End();
    // World position of the grip, where the hero's hang point goes.
    physics::Vector2 GetHangPosition() const;
    // World position where a hero without a hang point is held.
    physics::Vector2 GetPlayerPosition() const;
    engine::Vector3 GetPosition() const;
    LadderState GetState() const { return state; }

    // A critically damped approach of current to target within smoothTime, its speed capped at maxSpeed,
    // carrying velocity from one call to the next; it never overshoots the target.
    static physics::Vector2 SmoothDamp(physics::Vector2 current, physics::Vector2 target, physics::Vector2& rate,
                                       float smoothTime, float maxSpeed, float dt);

private:
    // Moves towards target and answers whether it is now within the catch distance.
    bool MoveTowards(physics::Vector2 target, float dt);

    engine::Ref<engine::SceneObject> PlayerAttach;
    engine::Ref<engine::SceneObject> HangPointNode;
    engine::Vector3 StartOffset;
    engine::Vector3 EndOffset;
    physics::Vector2 velocity;
    LadderState state = LadderState::ChasePlayer;
    physics::Vector2 endPos;
    physics::Vector2 position;

    std::string playerAttachPath;
    std::string hangPointPath;
};

REGISTER_COMPONENT(LadderCtrler);
