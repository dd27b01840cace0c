#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"

namespace engine {
class Transform;
}

// The framings of the game camera.
enum class CameraState : int { Menu = 0, MenuEnd, Normal, Dash, Helicopter, Suprise, SwipeDown, AirStrike };

// The camera of the run, on the scene object "GameCamera", stepped with the physics and shown between steps.
// Least form: it keeps its two edge children for what hangs on them and remembers the framing it is asked for;
// following, zoom, shake, the screen bounds and the frozen screen come with the camera itself.
class GameCamera : public engine::Behaviour {
public:
    static constexpr float MAX_ZOOM = 1.2f;

    void Awake() override;

    void Init() {}
    void Run(float dt, bool force) {
        (void)dt;
        (void)force;
    }
    void SyncPosition(float ratio) { (void)ratio; }
    void Reset() {}

    void SetState(CameraState newState, float extra) {
        (void)extra;
        state = newState;
    }
    CameraState GetState() const { return state; }
    physics::Vector2 GetFollowTargetOffset() const { return targetOffset; }
    void SetFollowTargetOffset(physics::Vector2 offset) { targetOffset = offset; }
    void SetTargetZoom(float zoom) { targetZoom = zoom < MAX_ZOOM ? zoom : MAX_ZOOM; }
    float GetTargetZoom() const { return targetZoom; }
    void Shake(float amount, float time) {
        (void)amount;
        (void)time;
    }

    // Re-parent a transform under the camera object or one of its edges.
    void Attach(engine::Transform* transform);
    void AttachToLeftBound(engine::Transform* transform);
    void AttachToRightBound(engine::Transform* transform);

    void SetCameraEnvName(const std::string& name, bool force) {
        (void)force;
        mainCameraEnvName = name;
    }
    const std::string& GetCameraEnvName() const { return mainCameraEnvName; }
    void HideCamera() {}
    void ShowCamera() {}
    void StartFakeScreenMode() {}
    void EndFakeScreenMode() {}

private:
    static void Reparent(engine::Transform* transform, engine::SceneObject* under);

    engine::Ref<engine::SceneObject> leftBound;
    engine::Ref<engine::SceneObject> rightBound;
    std::string mainCameraEnvName;
    physics::Vector2 targetOffset;
    float targetZoom = 1.0f;
    CameraState state = CameraState::Menu;
};

REGISTER_COMPONENT(GameCamera);
