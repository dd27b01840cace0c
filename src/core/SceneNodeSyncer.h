#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

// Mirrors chosen parts of a scene object onto a copy of it: each synced object of the base drives the object
// at the same path under the copy.
class SceneNodeSyncer {
public:
    struct SyncPair {
        engine::Ref<engine::SceneObject> original;
        engine::Ref<engine::SceneObject> duplicated;
    };

    SceneNodeSyncer(engine::SceneObject* baseSceneNode, engine::SceneObject* subSceneNode);

    // Pairs an object under the base with the object at the same path under the copy. False when the copy has
    // no such object.
    bool AddSyncObject(engine::SceneObject* object);
    // Copies the active flag and the local position, rotation and scale, pair by pair.
    void Sync();

    engine::SceneObject* GetSubSceneNode() const { return subSceneNode.Get(); }
    const std::vector<SyncPair>& GetSyncPairs() const { return syncPairs; }

private:
    std::vector<SyncPair> syncPairs;
    engine::Ref<engine::SceneObject> baseSceneNode;
    engine::Ref<engine::SceneObject> subSceneNode;
};
