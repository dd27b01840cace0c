#include "core/GameCamera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "core/CameraBlit.h"
#include "core/Game.h"
#include "core/GameUtility.h"
#include "core/LevelObject.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace {

using physics::Vector2;

constexpr unsigned Bit(CameraState s) { return 1u << static_cast<unsigned>(s); }
constexpr unsigned FROM_ANY = 0xFFu;

// How each state frames the run: from which states it may be entered, the target's lead at zoom 1, the height
// the view is held at, the zoom it moves to, and how long it lasts before the run framing comes back (0: until
// something else is asked for, or for the action states while the action lasts).
struct Framing {
    unsigned acceptedFrom;
    Vector2 offset;
    float lockY;
    float zoom;
    float time;
};

constexpr Vector2 RUN_OFFSET{GameCamera::CAMERA_PLAYER_OFFSET_X, GameCamera::CAMERA_PLAYER_OFFSET_Y};

constexpr Framing FRAMINGS[] = {
    /* Menu */ {FROM_ANY, {0.0f, 0.0f}, GameCamera::CAMERA_MENU_LOCK_Y, GameCamera::MENU_ZOOM, 0.0f},
    /* MenuEnd */
    {FROM_ANY, {0.0f, 0.0f}, GameCamera::CAMERA_LOCK_Y, GameCamera::MENU_ZOOM, GameCamera::CAMERA_MENU_END_TIME},
    /* Normal */ {FROM_ANY, RUN_OFFSET, GameCamera::CAMERA_LOCK_Y, 1.0f, 0.0f},
    /* Dash */
    {FROM_ANY, {GameCamera::CAMERA_PLAYER_DASH_OFFSET_X, GameCamera::CAMERA_PLAYER_OFFSET_Y}, GameCamera::CAMERA_LOCK_Y,
     GameCamera::MAX_ZOOM, 0.0f},
    /* Helicopter */
    {FROM_ANY, {GameCamera::CAMERA_PLAYER_MOTOBOT_OFFSET_X, GameCamera::CAMERA_PLAYER_OFFSET_Y},
     GameCamera::CAMERA_LOCK_Y, 1.0f, 0.0f},
    // A surprise only interrupts the plain run; a slam also the surprise and another slam.
    /* Suprise */
    {Bit(CameraState::Normal) | Bit(CameraState::Suprise), RUN_OFFSET, GameCamera::CAMERA_LOCK_Y,
     GameCamera::SUPRISE_ZOOM, GameCamera::CAMERA_SUPRISE_TIME},
    /* SwipeDown */
    {Bit(CameraState::Normal) | Bit(CameraState::Suprise) | Bit(CameraState::SwipeDown), RUN_OFFSET,
     GameCamera::CAMERA_LOCK_Y, 1.0f, GameCamera::CAMERA_SWIPEDOWN_TIME},
    /* AirStrike */
    {FROM_ANY, {GameCamera::CAMERA_PLAYER_AIRSTRIKE_OFFSET_X, GameCamera::CAMERA_PLAYER_OFFSET_Y},
     GameCamera::CAMERA_LOCK_Y, GameCamera::MAX_ZOOM, 0.0f},
};
constexpr int FRAMING_COUNT = static_cast<int>(std::size(FRAMINGS));

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

// The render layer named like an environment; made on first use, so scenery loaded later lands on the same one.
std::uint32_t EnvironmentLayerMask(const std::string& name) {
    return name.empty() ? 0u : engine::Layers::Mask(engine::Layers::Define(name));
}

}  // namespace

void GameCamera::ReadFields(const nlohmann::json& fields) {
    if (auto found = fields.find("halfScreenW"); found != fields.end() && found->is_number()) {
        halfScreenW = found->get<float>();
    }
}

void GameCamera::Awake() {
    cachedTransform = &Owner().GetTransform();
    FindChildren();
    // The scene's mask is the base: environments add their own layer to it one at a time.
    if (engine::Camera* camera = mainCamera.Get()) baseCullingMask = camera->cullingMask;
}

void GameCamera::OnDestroy() { ReleaseHeldTransition(); }

void GameCamera::FindChildren() {
    leftBound = Owner().FindChild("LeftBound");
    rightBound = Owner().FindChild("RightBound");
    engine::SceneObject* cameraNode = Owner().FindChild("MainCamera");
    mainCamera = cameraNode != nullptr ? cameraNode->GetComponent<engine::Camera>() : nullptr;
    if (!mainCamera) {
        engine::Log::Error("[GameCamera] No camera on \"MainCamera\" under \"" + Owner().Name() + "\"");
        return;
    }
    cameraBlit = cameraNode->GetComponent<CameraBlit>();
    // Freezing the screen needs the blit; a scene without one still gets it, only without a transition material.
    if (!cameraBlit) cameraBlit = cameraNode->AddComponent<CameraBlit>();
}

// --- set-up ---

void GameCamera::Init() {
    // The view's height follows the screen's shape; its width in world units is the same on every device.
    halfScreenH = halfScreenW * static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
    followTarget = nullptr;

    cachedTransform = &Owner().GetTransform();
    startPosition = cachedTransform->LocalPosition();
    z = startPosition.z;
    JumpTo({startPosition.x, startPosition.y});

    FindChildren();
    if (engine::Camera* camera = mainCamera.Get()) camera->cullingMask = baseCullingMask;
    if (CameraBlit* blit = cameraBlit.Get()) blit->Init();
    mainCameraEnvName.clear();

    targetOffset = {};
    lockY = false;
    fixTarget = false;
    zoom = oldZoom = targetZoom = displayZoom = 1.0f;
    ResizeView(1.0f);
    shakeAmount = shakeTime = shakeCurTime = 0.0f;
    positionSmoothing = 20.0f;
    zoomSmoothing = 5.0f;
    lerpTowardSpeed = 20.0f;
    timeScale = 1.0f;
    lerpMode = CONSTANT_VELOCITY;
    useSeparatedLerpVelocityComponent = true;

    SetState(CameraState::Normal, 0.0f);
}

// --- framing ---

void GameCamera::SetState(CameraState newState, float extra) {
    const int index = static_cast<int>(newState);
    if (index < 0 || index >= FRAMING_COUNT) return;
    const Framing& framing = FRAMINGS[index];
    if ((framing.acceptedFrom & Bit(state)) == 0) return;

    targetOffset = framing.offset;
    // A slam dips the view by how hard it landed.
    const float lockHeight = newState == CameraState::SwipeDown ? framing.lockY - extra : framing.lockY;
    SetLockY(lockHeight, CAMERA_CAP_LOCK_Y, CAMERA_OVER_CAP_MAX_MOVE);
    SetTargetZoom(framing.zoom);
    state = newState;
    if (framing.time > 0.0f) StartTimedState(framing.time);

    // The menu looks at the hero's starting place from the first frame, without sliding there.
    if (newState == CameraState::Menu) {
        const Game* game = Game::Instance();
        const float startX = game != nullptr ? game->GetPlayerStartPosition().x : startPosition.x;
        JumpTo({startX, CAMERA_MENU_LOCK_Y});
    }
}

void GameCamera::StartTimedState(float time) {
    cameraStateTimer = 0.0f;
    cameraStateTime = time;
}

void GameCamera::SetFollowTarget(LevelObject* target) { followTarget = target; }

void GameCamera::UnsetFollowTarget() { followTarget = nullptr; }

LevelObject* GameCamera::GetFollowTarget() const { return followTarget.Get(); }

void GameCamera::SetLockY(float lockHeight, float capLockHeight, float overCapMove) {
    lockY = true;
    y = lockHeight;
    capYLock = capLockHeight;
    overCapMaxMove = overCapMove;
}

void GameCamera::SetTargetZoom(float zoomValue) { targetZoom = std::min(zoomValue, MAX_ZOOM); }

void GameCamera::SetDisplayZoom(float zoomValue) {
    displayZoom = zoomValue;
    ResizeView(zoomValue);
}

void GameCamera::Shake(float amount, float time) {
    shakeAmount = amount;
    shakeTime = shakeCurTime = time;
}

// --- the step and the display ---

void GameCamera::Run(float dt, bool force) {
    dt *= timeScale;
    timeStep = dt;

    // Timed framings run out, action framings end with their action.
    const Game* game = Game::Instance();
    switch (state) {
        case CameraState::MenuEnd: {
            // From the menu's close-up to the run's framing over the state's time.
            const float f = cameraStateTime > 0.0f ? std::clamp(cameraStateTimer / cameraStateTime, 0.0f, 1.0f) : 1.0f;
            targetOffset = RUN_OFFSET * f;
            SetTargetZoom(MENU_ZOOM + (1.0f - MENU_ZOOM) * f);
            [[fallthrough]];
        }
        case CameraState::Suprise:
        case CameraState::SwipeDown:
            cameraStateTimer += dt;
            if (cameraStateTimer >= cameraStateTime) SetState(CameraState::Normal, 0.0f);
            break;
        case CameraState::Dash:
        case CameraState::Helicopter:
            if (game == nullptr || !game->IsPlayerDashing()) SetState(CameraState::Normal, 0.0f);
            break;
        case CameraState::AirStrike:
            if (game == nullptr || !game->IsInAirStrike()) SetState(CameraState::Normal, 0.0f);
            break;
        default: break;
    }

    // Zoom, landing on the target once it is as good as there.
    oldZoom = zoom;
    zoom = GameUtility::SmoothLerp(zoom, targetZoom, dt, zoomSmoothing);
    if (std::fabs(zoom - targetZoom) <= ZOOM_SNAP) zoom = targetZoom;

    if (const LevelObject* target = followTarget.Get()) followPosition = target->GetPosition();
    Follow(dt, force);
}

void GameCamera::Follow(float dt, bool force) {
    // The point ahead of the followed object; the lead widens with the view.
    oldPosition = position;
    oldTargetPosition = targetPosition;
    targetPosition = followPosition;
    if (!fixTarget) targetPosition += targetOffset * zoom;

    // The locked view stays at its height until the target climbs above the cap, then rises a little only.
    if (lockY) targetPosition.y = y + std::clamp(targetPosition.y - capYLock, 0.0f, overCapMaxMove);

    // Shake, fading out over its time.
    if (shakeCurTime > 0.0f) {
        const float a = engine::Random::Range(-std::numbers::pi_v<float>, std::numbers::pi_v<float>);
        targetPosition += Vector2(std::sin(a), std::cos(a)) * (shakeAmount * (shakeCurTime / shakeTime));
        shakeCurTime -= dt;
    } else {
        shakeCurTime = 0.0f;
    }

    if (force || fixTarget) {
        position = targetPosition;
        return;
    }
    switch (lerpMode) {
        case SMOOTH_LERP:
            position = GameUtility::SmoothLerp(position, oldTargetPosition, targetPosition, dt, positionSmoothing);
            break;
        case LERP_TOWARD: {
            const Vector2 toTarget = targetPosition - position;
            const float distance = toTarget.Length();
            const float reach = lerpTowardSpeed * dt;
            position = distance <= reach ? targetPosition : position + toTarget * (reach / distance);
            break;
        }
        default:
            if (useSeparatedLerpVelocityComponent) {
                position.x = GameUtility::SmoothLerpConstantVelocity(position.x, oldTargetPosition.x, targetPosition.x,
                                                                     dt, positionSmoothing);
                position.y = GameUtility::SmoothLerpConstantVelocity(position.y, oldTargetPosition.y, targetPosition.y,
                                                                     dt, positionSmoothing);
            } else {
                position = GameUtility::SmoothLerpConstantVelocity(position, oldTargetPosition, targetPosition, dt,
                                                                   positionSmoothing);
            }
            break;
    }
}

void GameCamera::SyncPosition(float ratio) {
    // The follow replayed from the last step's start up to the clock, towards the target as it was by then.
    const float r = std::clamp(ratio, 0.0f, 1.0f);
    const float t = timeStep * r;
    const Vector2 target = Lerp(oldTargetPosition, targetPosition, r);
    Vector2 shown;
    switch (lerpMode) {
        case SMOOTH_LERP:
            shown = GameUtility::SmoothLerp(oldPosition, oldTargetPosition, target, t, positionSmoothing);
            break;
        case LERP_TOWARD: shown = Lerp(oldPosition, position, r); break;
        default:
            shown = GameUtility::SmoothLerpConstantVelocity(oldPosition, oldTargetPosition, target, t, positionSmoothing);
            break;
    }
    SetDisplayPosition(shown);

    const float shownZoom = GameUtility::SmoothLerp(oldZoom, targetZoom, t, zoomSmoothing);
    if (shownZoom != displayZoom) {
        displayZoom = shownZoom;
        ResizeView(shownZoom);
    }
}

void GameCamera::SetDisplayPosition(Vector2 point) {
    displayPosition = point;
    if (cachedTransform != nullptr) cachedTransform->SetLocalPosition({point.x, point.y, z});
    // The widest view whatever the zoom, so that what spawns and retires at the edges does not follow the zoom.
    if (Game* game = Game::Instance()) {
        const float w = GetMaxHalfScreenW();
        const float h = GetMaxHalfScreenH();
        game->UpdateBound(point.x - w, point.x + w, point.y + h, point.y - h);
    }
}

void GameCamera::ResizeView(float zoomValue) {
    if (engine::Camera* camera = mainCamera.Get()) {
        camera->orthographicSize = halfScreenH * zoomValue;
        camera->Owner().GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    // The edges go with the view, and whatever hangs on them.
    const auto placeEdge = [](engine::SceneObject* edge, float x) {
        if (edge == nullptr) return;
        engine::Transform& t = edge->GetTransform();
        engine::Vector3 p = t.LocalPosition();
        p.x = x;
        t.SetLocalPosition(p);
    };
    placeEdge(leftBound.Get(), -halfScreenW * zoomValue);
    placeEdge(rightBound.Get(), halfScreenW * zoomValue);
}

// --- jumps ---

void GameCamera::JumpTo(Vector2 p) {
    position = oldPosition = followPosition = targetPosition = oldTargetPosition = p;
    SetDisplayPosition(p);
}

void GameCamera::Reset() {
    if (!fixTarget) JumpTo({startPosition.x, startPosition.y});
}

void GameCamera::SetPosition(Vector2 point) { JumpTo(point); }

float GameCamera::GetTopBound() const { return displayPosition.y + halfScreenH * std::max(displayZoom, 1.0f); }

float GameCamera::GetBottomBound() const { return displayPosition.y - halfScreenH * std::max(displayZoom, 1.0f); }

// --- attachments ---

void GameCamera::Reparent(engine::Transform* transform, engine::SceneObject* under) {
    if (transform != nullptr && under != nullptr) transform->Owner().SetParent(under, false);
}

void GameCamera::Attach(engine::Transform* transform) { Reparent(transform, &Owner()); }

// A missing edge child falls back to the camera object itself, so whatever hangs there still follows the view.
void GameCamera::AttachToLeftBound(engine::Transform* transform) {
    Reparent(transform, leftBound ? leftBound.Get() : &Owner());
}

void GameCamera::AttachToRightBound(engine::Transform* transform) {
    Reparent(transform, rightBound ? rightBound.Get() : &Owner());
}

// --- what the camera draws ---

engine::Camera* GameCamera::GetMainCamera() const { return mainCamera.Get(); }

CameraBlit* GameCamera::GetCameraBlit() const { return cameraBlit.Get(); }

void GameCamera::SetCameraEnvName(const std::string& name, bool force) {
    if (!force && name == mainCameraEnvName) return;
    std::uint32_t mask = baseCullingMask & ~EnvironmentLayerMask(mainCameraEnvName);
    mainCameraEnvName = name;
    mask |= EnvironmentLayerMask(name);
    // Under a frozen screen the camera draws nothing; the new layer shows when the freeze ends.
    if (fakeScreenHolders > 0) return;
    if (engine::Camera* camera = mainCamera.Get()) camera->cullingMask = mask;
}

void GameCamera::HideCamera() {
    if (engine::Camera* camera = mainCamera.Get()) camera->cullingMask = 0;
}

// --- captured pictures ---

std::shared_ptr<engine::RenderTexture> GameCamera::GetScreenShot() {
    engine::Camera* camera = mainCamera.Get();
    if (camera == nullptr) return nullptr;
    const engine::RenderPipeline& pipeline = engine::RenderPipeline::Instance();
    auto shot = engine::RenderTexture::GetTemporary(std::max(1, pipeline.ScreenWidth() / 2),
                                                    std::max(1, pipeline.ScreenHeight() / 2));
    const auto previous = camera->TargetTexture();
    camera->SetTargetTexture(shot);
    camera->Render();
    camera->SetTargetTexture(previous);
    return shot;
}

std::shared_ptr<engine::RenderTexture> GameCamera::CopyOf(const std::shared_ptr<engine::RenderTexture>& picture) const {
    if (!picture) return nullptr;
    auto copy = engine::RenderTexture::GetTemporary(picture->Width(), picture->Height());
    engine::RenderPipeline::Instance().Blit(picture, nullptr, nullptr, copy);
    return copy;
}

void GameCamera::SetActiveCameraBlit(bool active) {
    blitWanted = active;
    // A frozen screen keeps the blit on until its last holder lets go; the wish is kept for then.
    if (fakeScreenHolders > 0) return;
    if (CameraBlit* blit = cameraBlit.Get()) blit->SetEnabled(active);
}

void GameCamera::ActivateBlitFakeScreen() {
    CameraBlit* blit = cameraBlit.Get();
    // A frozen screen already shows its capture; the camera under it may be hidden.
    if (blit == nullptr || fakeScreenHolders > 0) return;
    auto shot = GetScreenShot();
    // A picture still held would be lost when replaced: it goes back first.
    if (blit->IsActive()) engine::RenderTexture::ReleaseTemporary(blit->GetRenderTexture());
    blit->ActivateFakeScreen(std::move(shot));
}

void GameCamera::ActivateBlitEnvTransition(Vector2 start) {
    CameraBlit* blit = cameraBlit.Get();
    if (blit == nullptr) return;
    if (fakeScreenHolders > 0) {
        // The old scenery is the frozen picture the player is looking at; the transition opens from it when the
        // freeze ends.
        ReleaseHeldTransition();
        heldTransition = std::make_unique<HeldTransition>(HeldTransition{CopyOf(blit->GetRenderTexture()), start});
        return;
    }
    auto shot = GetScreenShot();
    if (blit->IsActive()) engine::RenderTexture::ReleaseTemporary(blit->GetRenderTexture());
    blit->ActivateEnvTransition(start, std::move(shot));
}

void GameCamera::DeactivateBlit() {
    // Under a freeze only a transition waiting behind it can end; the frozen picture belongs to its holders.
    if (fakeScreenHolders > 0) {
        ReleaseHeldTransition();
        return;
    }
    if (CameraBlit* blit = cameraBlit.Get()) blit->Deactivate();
}

void GameCamera::ReleaseHeldTransition() {
    if (!heldTransition) return;
    engine::RenderTexture::ReleaseTemporary(heldTransition->picture);
    heldTransition.reset();
    if (CameraBlit* blit = cameraBlit.Get()) {
        // At rest again, as a transition that ends leaves its material.
        if (engine::Material* material = blit->GetTransitionMaterial()) {
            material->SetFloat("_NormalizedTime", 0.0f);
            material->SetVector("_DisplayInfo", {0.0f, 0.0f, 0.0f, 0.0f});
        }
    }
}

void GameCamera::StartFakeScreenMode() {
    // A second holder keeps the first capture: the camera under it may already be hidden.
    if (fakeScreenHolders++ > 0) return;
    CameraBlit* blit = cameraBlit.Get();
    if (blit == nullptr) return;

    blitWanted = blit->IsEnabled();
    auto shot = GetScreenShot();
    if (blit->IsActive() && blit->GetMode() == CameraBlit::ENV_TRANSITION) {
        // A transition is on screen: it waits behind the freeze, and the frozen picture is what the player sees,
        // the new scenery with the old one still drawn over it.
        heldTransition =
            std::make_unique<HeldTransition>(HeldTransition{blit->GetRenderTexture(), blit->GetStartPosition()});
        if (shot) engine::RenderPipeline::Instance().Blit(heldTransition->picture, blit->GetTransitionMaterial(), nullptr, shot);
    } else if (blit->IsActive()) {
        engine::RenderTexture::ReleaseTemporary(blit->GetRenderTexture());
    }
    blit->ActivateFakeScreen(std::move(shot));
    HideCamera();
    blit->SetEnabled(true);
}

void GameCamera::EndFakeScreenMode() {
    if (fakeScreenHolders == 0) return;
    if (--fakeScreenHolders > 0) return;
    CameraBlit* blit = cameraBlit.Get();
    if (blit != nullptr) {
        blit->Deactivate();
        // What was in force before the first holder: a transition goes on where it was, else the live camera.
        if (heldTransition) {
            blit->ActivateEnvTransition(heldTransition->start, std::move(heldTransition->picture));
            heldTransition.reset();
            blit->SetEnabled(blitWanted);
        } else {
            blit->SetEnabled(false);
        }
    }
    ShowCamera();
}

void GameCamera::SetEnvironmentOverlayNormalizedTime(float t) {
    if (CameraBlit* blit = cameraBlit.Get()) blit->SetNormalizedTime(t);
}
