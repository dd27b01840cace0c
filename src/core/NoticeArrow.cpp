/*
 * Moves, shows and releases an arrow's scene object, checking the node reference before each use
 * so that calls after Unspawn do nothing.
 */
#include "core/NoticeArrow.h"

#include "generation/ObjectSpawner.h"

NoticeArrow::NoticeArrow(engine::Transform* transform, float x)
    : transform(transform), sceneNode(transform != nullptr ? &transform->Owner() : nullptr) {
    (void)x;
}

void NoticeArrow::UpdateDisplayY(float y) {
    if (engine::Transform* t = LiveTransform()) {
        engine::Vector3 p = t->Position();
        p.y = y;
        t->SetPosition(p);
    }
}

void NoticeArrow::SetVisible(bool visible) {
    if (engine::SceneObject* node = sceneNode.Get()) node->SetActive(visible);
}

void NoticeArrow::Unspawn() {
    if (engine::SceneObject* node = sceneNode.Get()) {
        if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
            objects->DestroySceneNode(node);
        } else {
            node->Destroy();
        }
    }
    // Clearing both makes a second Unspawn find no node, so it is not released twice.
    sceneNode.Reset();
    transform = nullptr;
}
