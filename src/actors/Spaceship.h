#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "physics/Vector2.h"

namespace engine {
class Animator;
class AudioSource;
class SceneObject;
class Transform;
}  // namespace engine

// The revival ship that comes down above a dead hero, waits while the player decides, then either carries him
// forward and drops him back into the run or flies away with him. The hero's revival steps drive it; it moves
// itself only while coming down and flying away, and the hero moves it while it carries him.
class Spaceship : public engine::Behaviour {
public:
    enum class State : int { NONE = -1, APPEAR = 0, WAIT = 1, FLY = 2, DROP = 3, AWAY = 4, GOT_AWAY = 5 };

    static constexpr float MOVE_SPEED = 50.0f;
    // It comes from, and flies away to, this far above the top of the screen.
    static constexpr float TOP_OFFSET_Y = 10.0f;
    static constexpr float AWAY_OFFSET_X = 5.0f;

    // Fields: "playerNode" (path of the child that holds the hero).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Update() override;

    // Comes down from above the screen onto endPosition, and starts its engine sound.
    void Appear(physics::Vector2 endPosition);
    void SetPositon(float x, float y);
    void AttachPlayer(engine::Transform* heroTransform);
    void Fly();
    void Drop();
    void Away();
    bool HasGotAway() const { return state == State::GOT_AWAY; }
    void StopSound();
    void PlayEndSound();
    // Stops its sounds and goes back to the spawner.
    void Destroy();
    void Explode();

    State GetState() const { return state; }
    physics::Vector2 GetPosition() const { return position; }
    engine::AudioSource* GetLoopAudioSource() const { return loopAudioSource.Get(); }
    bool IsPlayingStartSound() const { return static_cast<bool>(playSoundRoutine); }

private:
    engine::Routine PlaySound();
    // Straight towards endPos by at most step; on arrival it rests exactly there and takes arrivedState.
    void MoveTowardsEnd(float step, State arrivedState);
    void SetFly(bool value);

    State state = State::NONE;
    engine::Transform* cachedTransform = nullptr;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> playerNode;
    physics::Vector2 endPos;
    physics::Vector2 position;
    engine::Ref<engine::AudioSource> loopAudioSource;
    engine::RoutineHandle playSoundRoutine;

    std::string playerNodePath;
};

REGISTER_COMPONENT(Spaceship);
