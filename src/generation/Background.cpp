#include "generation/Background.h"

#include "core/GameCamera.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void Background::Run(float) {
    GameCamera* camera = gameCamera.Get();
    engine::Camera* view = camera != nullptr ? camera->GetMainCamera() : nullptr;
    if (view == nullptr) return;
    const engine::Vector3 centre = view->Owner().GetTransform().Position();
    engine::Transform& transform = Owner().GetTransform();
    transform.SetPosition({centre.x, centre.y, transform.Position().z});
}

void Background::Kill() { Owner().Destroy(); }

void Background::SetGameCamera(GameCamera* camera) {
    gameCamera = camera;
    Run(0.0f);
}
