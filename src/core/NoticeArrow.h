#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

// The arrow at the screen's right edge that announces a level object about to come on screen. It hangs on the
// camera's right bound, so only its height is ever set.
class NoticeArrow {
public:
    // x is the announced object's position; the arrow does not need it, its bound places it.
    NoticeArrow(engine::Transform* transform, float x);

    void UpdateDisplayY(float y);
    void SetVisible(bool visible);
    float GetMaxDisplayDistance() const { return maxDisplayDistance; }
    void SetMaxDisplayDistance(float distance) { maxDisplayDistance = distance; }
    engine::SceneObject* GetSceneNode() const { return sceneNode.Get(); }

    // Hands the scene object back to whoever made it and forgets it.
    void Unspawn();

private:
    engine::Transform* LiveTransform() const { return sceneNode ? transform : nullptr; }

    engine::Transform* transform = nullptr;
    engine::Ref<engine::SceneObject> sceneNode;
    float maxDisplayDistance = 0.0f;
};
