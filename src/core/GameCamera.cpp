#include "core/GameCamera.h"

#include "engine/scene/SceneObject.h"

void GameCamera::Awake() {
    leftBound = Owner().FindChild("LeftBound");
    rightBound = Owner().FindChild("RightBound");
}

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
