#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "physics/Vector2.h"

namespace engine {
class Camera;
}

// Draws a captured picture over what its camera has just drawn: still (a frozen screen while the game is paused
// or rebuilt behind it) or through the transition material, which uncovers the new environment in a circle
// growing from the portal. It sits on the camera's object and is switched on only while it has work.
class CameraBlit : public engine::Behaviour {
public:
    enum Mode : int { FAKE_SCREEN = 0, ENV_TRANSITION = 1 };

    // Fields: "TransitionMaterial" (a material path).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnPostRender() override;
    void OnDestroy() override;

    // Once only: takes the camera of its object and holds no picture.
    void Init();
    // The still picture; the blit keeps the texture until Deactivate.
    void ActivateFakeScreen(std::shared_ptr<engine::RenderTexture> texture);
    // The old environment's picture, opened from the start point (world units).
    void ActivateEnvTransition(physics::Vector2 start, std::shared_ptr<engine::RenderTexture> texture);
    // Hands the picture back to the temporary pool; a transition's material goes back to rest.
    void Deactivate();
    void SetNormalizedTime(float t);

    bool IsActive() const { return isEnabled; }
    int GetMode() const { return mode; }
    physics::Vector2 GetStartPosition() const { return startPosition; }
    const std::shared_ptr<engine::RenderTexture>& GetRenderTexture() const { return renderTexture; }
    engine::Material* GetTransitionMaterial() const { return TransitionMaterial.get(); }
    engine::Camera* GetCamera() const { return cam.Get(); }

private:
    void UpdateDisplayInfo();

    bool hasInited = false;
    engine::Ref<engine::Camera> cam;
    bool isEnabled = false;
    physics::Vector2 startPosition;
    std::shared_ptr<engine::Material> TransitionMaterial;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    int mode = FAKE_SCREEN;
};

REGISTER_COMPONENT(CameraBlit);
