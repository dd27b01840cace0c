#include "core/CameraBlit.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"

namespace {

const std::string NORMALIZED_TIME = "_NormalizedTime";
const std::string DISPLAY_INFO = "_DisplayInfo";

}  // namespace

void CameraBlit::ReadFields(const nlohmann::json& fields) {
    const auto found = fields.find("TransitionMaterial");
    if (found == fields.end() || !found->is_string()) return;
    const std::string path = found->get<std::string>();
    // A copy of our own: the transition writes its progress into the material every frame, and the loaded asset
    // is shared by whoever else loads that path.
    if (auto loaded = engine::Resources::Load<engine::Material>(path)) {
        TransitionMaterial = std::make_shared<engine::Material>(*loaded);
    } else {
        engine::Log::Error("[CameraBlit] No transition material at \"" + path + "\"");
    }
}

void CameraBlit::Awake() { Init(); }

void CameraBlit::Init() {
    if (hasInited) return;
    hasInited = true;
    cam = Owner().GetComponent<engine::Camera>();
    isEnabled = false;
}

void CameraBlit::Start() {
    // The blit begins switched off, but only after its first frame: a behaviour that has never started misses
    // the drawing of the frame it is switched on in, and a freeze must cover that very frame.
    if (!isEnabled) SetEnabled(false);
}

void CameraBlit::OnDestroy() {
    // Whatever picture is still held goes back to the pool with the scene.
    engine::RenderTexture::ReleaseTemporary(renderTexture);
    renderTexture = nullptr;
}

void CameraBlit::ActivateFakeScreen(std::shared_ptr<engine::RenderTexture> texture) {
    isEnabled = true;
    mode = FAKE_SCREEN;
    renderTexture = std::move(texture);
}

void CameraBlit::ActivateEnvTransition(physics::Vector2 start, std::shared_ptr<engine::RenderTexture> texture) {
    isEnabled = true;
    mode = ENV_TRANSITION;
    startPosition = start;
    renderTexture = std::move(texture);
}

void CameraBlit::Deactivate() {
    isEnabled = false;
    engine::RenderTexture::ReleaseTemporary(renderTexture);
    renderTexture = nullptr;
    if (mode == ENV_TRANSITION && TransitionMaterial) {
        TransitionMaterial->SetFloat(NORMALIZED_TIME, 0.0f);
        TransitionMaterial->SetVector(DISPLAY_INFO, {0.0f, 0.0f, 0.0f, 0.0f});
    }
}

void CameraBlit::SetNormalizedTime(float t) {
    if (TransitionMaterial) TransitionMaterial->SetFloat(NORMALIZED_TIME, t);
}

void CameraBlit::UpdateDisplayInfo() {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr || !TransitionMaterial) return;
    // The view's half sizes and the start point relative to the camera, all in world units.
    const float halfHeight = camera->orthographicSize;
    const engine::Vector3 at = camera->Owner().GetTransform().Position();
    TransitionMaterial->SetVector(DISPLAY_INFO, {halfHeight * camera->Aspect(), halfHeight, startPosition.x - at.x,
                                                 startPosition.y - at.y});
}

void CameraBlit::LateUpdate() {
    // The camera has taken this frame's place by now; the circle stays on the portal as the view moves.
    if (isEnabled && mode == ENV_TRANSITION) UpdateDisplayInfo();
}

void CameraBlit::OnPostRender() {
    if (!isEnabled || !renderTexture) return;
    engine::Camera* camera = cam.Get();
    engine::RenderPipeline::Instance().Blit(renderTexture, mode == ENV_TRANSITION ? TransitionMaterial.get() : nullptr,
                                            camera);
}
