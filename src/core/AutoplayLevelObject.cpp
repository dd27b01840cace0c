#include "core/AutoplayLevelObject.h"

#include "core/LevelObjectUnspawner.h"

void AutoplayLevelObject::Reset() {
    // A pooled scene object outlives this record; its animation must not reach a record that is gone.
    if (engine::SceneObject* node = GetSceneNode()) {
        if (auto* unspawner = node->GetComponent<LevelObjectUnspawner>()) unspawner->SetLevelObject(nullptr);
    }
    LevelObject::Reset();
}

void AutoplayLevelObject::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    if (node == nullptr) return;
    if (auto* unspawner = node->GetComponent<LevelObjectUnspawner>()) unspawner->SetLevelObject(this);
}
