#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"

class CameraBlit;
class LevelObject;

namespace engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace engine

// The framings of the game camera.
enum class CameraState : int { Menu = 0, MenuEnd, Normal, Dash, Helicopter, Suprise, SwipeDown, AirStrike };

// The camera of the run, on the scene object "GameCamera". It keeps a point ahead of the hero, holds the view at
// one height unless he climbs high, smooths its movement and zoom so that they look the same at any frame rate,
// shakes on demand and frames the run by state (menu, run, dash, helicopter, surprise, slam, air strike). It is
// stepped with the physics and shown between steps, keeps the edge children "LeftBound" and "RightBound" at the
// view's edges, tells Game the visible rectangle, shows one environment's render layer at a time, and through
// the CameraBlit on "MainCamera" freezes the screen on a captured picture or plays the environment transition.
class GameCamera : public engine::Behaviour {
public:
    static constexpr float MAX_ZOOM = 1.2f;
    static constexpr float CAMERA_PLAYER_OFFSET_X = 4.0f;
    static constexpr float CAMERA_PLAYER_OFFSET_Y = 0.8f;
    static constexpr float CAMERA_LOCK_Y = 5.0f;
    static constexpr float CAMERA_MENU_LOCK_Y = 4.5f;
    static constexpr float CAMERA_CAP_LOCK_Y = 13.5f;
    static constexpr float CAMERA_OVER_CAP_MAX_MOVE = 1.5f;
    static constexpr float CAMERA_PLAYER_DASH_OFFSET_X = 6.5f;
    static constexpr float CAMERA_PLAYER_MOTOBOT_OFFSET_X = 8.0f;
    static constexpr float CAMERA_PLAYER_AIRSTRIKE_OFFSET_X = 6.0f;
    static constexpr float CAMERA_SUPRISE_TIME = 1.0f;
    static constexpr float CAMERA_SWIPEDOWN_TIME = 0.2f;
    static constexpr float CAMERA_MENU_END_TIME = 1.0f;
    // The zoom of the menu framings, and how close the zoom must come to its target to land on it.
    static constexpr float MENU_ZOOM = 0.35f;
    static constexpr float SUPRISE_ZOOM = 0.7f;
    static constexpr float ZOOM_SNAP = 1e-5f;

    // Follow modes: the run always uses the first.
    enum LerpMode : int { CONSTANT_VELOCITY = 0, SMOOTH_LERP = 1, LERP_TOWARD = 2 };

    // Fields: "halfScreenW" (half the view's width at zoom 1 in world units; 20).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

    void Init();
    // One step, after each physics step, with the length of the step just taken; force puts the camera on its
    // target at once.
    void Run(float dt, bool force);
    // The point and zoom shown this frame, ratio being the share of the last step the clock has reached.
    void SyncPosition(float ratio);

    // --- framing ---
    // Another framing, when the current one allows it; extra is how far a slam dips the view.
    void SetState(CameraState newState, float extra);
    CameraState GetState() const { return state; }
    void SetFollowTarget(LevelObject* target);
    void UnsetFollowTarget();
    LevelObject* GetFollowTarget() const;
    void SetFollowTargetOffset(physics::Vector2 offset) { targetOffset = offset; }
    physics::Vector2 GetFollowTargetOffset() const { return targetOffset; }
    void SetLockY(float lockHeight, float capLockHeight, float overCapMove);
    void UnsetLockY() { lockY = false; }
    bool IsLockY() const { return lockY; }
    float GetLockY() const { return y; }
    void SetTargetZoom(float zoomValue);
    float GetTargetZoom() const { return targetZoom; }
    float GetZoom() const { return zoom; }
    float GetDisplayZoom() const { return displayZoom; }
    void SetDisplayZoom(float zoomValue);
    // A new shake replaces the running one.
    void Shake(float amount, float time);
    // A factor on the step length the camera sees (the hero switch slows the world and speeds the camera).
    void SetTimeScale(float scale) { timeScale = scale; }
    float GetTimeScale() const { return timeScale; }
    void FixTarget(bool fix) { fixTarget = fix; }

    // --- jumps, shown at once ---
    void Reset();
    void SetPosition(physics::Vector2 point);
    physics::Vector2 GetPosition() const { return position; }
    physics::Vector2 GetDisplayPosition() const { return displayPosition; }
    physics::Vector2 GetTargetPosition() const { return targetPosition; }

    // --- the view in world units ---
    float GetHalfScreenW() const { return halfScreenW; }
    float GetHalfScreenH() const { return halfScreenH; }
    float GetMaxHalfScreenW() const { return halfScreenW * MAX_ZOOM; }
    float GetMaxHalfScreenH() const { return halfScreenH * MAX_ZOOM; }
    // Zoomed-in views keep the height of zoom 1 here, so scenery anchored to the top or bottom stays put.
    float GetTopBound() const;
    float GetBottomBound() const;
    float GetLeftBound() const { return displayPosition.x - halfScreenW * displayZoom; }
    float GetRightBound() const { return displayPosition.x + halfScreenW * displayZoom; }

    // Re-parent a transform under the camera object or one of its edges.
    void Attach(engine::Transform* transform);
    void AttachToLeftBound(engine::Transform* transform);
    void AttachToRightBound(engine::Transform* transform);

    // --- what the camera draws ---
    // The base layers plus the render layer named like the environment.
    void SetCameraEnvName(const std::string& name, bool force);
    const std::string& GetCameraEnvName() const { return mainCameraEnvName; }
    void HideCamera();
    void ShowCamera() { SetCameraEnvName(mainCameraEnvName, true); }
    engine::Camera* GetMainCamera() const;
    std::uint32_t GetBaseCullingMask() const { return baseCullingMask; }

    // --- captured pictures ---
    void SetActiveCameraBlit(bool active);
    // The main camera drawn once into a new temporary texture of half the screen's size; the caller releases it.
    std::shared_ptr<engine::RenderTexture> GetScreenShot();
    void ActivateBlitFakeScreen();
    void ActivateBlitEnvTransition(physics::Vector2 start);
    void DeactivateBlit();
    // Freezes the screen on what it shows now. Holders nest (a pause inside the restart's freeze, or inside an
    // environment transition): the first one captures, the last one to end brings back what was in force.
    void StartFakeScreenMode();
    void EndFakeScreenMode();
    bool IsFakeScreenMode() const { return fakeScreenHolders > 0; }
    void SetEnvironmentOverlayNormalizedTime(float t);
    CameraBlit* GetCameraBlit() const;

private:
    friend struct GameCameraTestPeer;

    static void Reparent(engine::Transform* transform, engine::SceneObject* under);
    void FindChildren();
    // Every camera and target point at p, shown at once.
    void JumpTo(physics::Vector2 p);
    void SetDisplayPosition(physics::Vector2 point);
    void ResizeView(float zoomValue);
    void StartTimedState(float time);
    // The target's lead and height lock, its shake, then the follow.
    void Follow(float dt, bool force);
    // A transition interrupted by a freeze, waiting to go on when the freeze ends.
    void ReleaseHeldTransition();
    std::shared_ptr<engine::RenderTexture> CopyOf(const std::shared_ptr<engine::RenderTexture>& picture) const;

    engine::Transform* cachedTransform = nullptr;
    engine::Ref<engine::Camera> mainCamera;
    std::string mainCameraEnvName;
    std::uint32_t baseCullingMask = 0xFFFFFFFFu;
    engine::Ref<CameraBlit> cameraBlit;
    engine::Ref<LevelObject> followTarget;
    float halfScreenW = 20.0f;
    float halfScreenH = 11.25f;
    physics::Vector2 targetOffset;
    bool lockY = false;
    float y = 0.0f;
    float capYLock = 0.0f;
    float overCapMaxMove = 0.0f;
    physics::Vector2 position;
    physics::Vector2 oldPosition;
    physics::Vector2 displayPosition;
    float z = 0.0f;
    physics::Vector2 followPosition;
    physics::Vector2 targetPosition;
    physics::Vector2 oldTargetPosition;
    float positionSmoothing = 20.0f;
    float timeStep = 0.0f;
    engine::Ref<engine::SceneObject> leftBound;
    engine::Ref<engine::SceneObject> rightBound;
    engine::Vector3 startPosition;
    float zoom = 1.0f;
    float oldZoom = 1.0f;
    float targetZoom = 1.0f;
    float displayZoom = 1.0f;
    float zoomSmoothing = 5.0f;
    float lerpTowardSpeed = 20.0f;
    float shakeAmount = 0.0f;
    float shakeTime = 0.0f;
    float shakeCurTime = 0.0f;
    bool fixTarget = false;
    float timeScale = 1.0f;
    CameraState state = CameraState::Normal;
    float cameraStateTimer = 0.0f;
    float cameraStateTime = 0.0f;
    int lerpMode = CONSTANT_VELOCITY;
    bool useSeparatedLerpVelocityComponent = true;

    // The frozen screen: how many hold it, and what the blit did before the first of them.
    int fakeScreenHolders = 0;
    bool blitWanted = false;
    struct HeldTransition {
        std::shared_ptr<engine::RenderTexture> picture;
        physics::Vector2 start;
    };
    std::unique_ptr<HeldTransition> heldTransition;
};

REGISTER_COMPONENT(GameCamera);
