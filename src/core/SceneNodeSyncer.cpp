/*
 * Matches objects by path once, when they are added, and then copies state across the stored pairs
 * on each Sync. Later renames or moves in either tree do not change a pair.
 */
#include "core/SceneNodeSyncer.h"

#include "core/GameUtility.h"

SceneNodeSyncer::SceneNodeSyncer(engine::SceneObject* baseSceneNode, engine::SceneObject* subSceneNode)
    : baseSceneNode(baseSceneNode), subSceneNode(subSceneNode) {}

bool SceneNodeSyncer::AddSyncObject(engine::SceneObject* object) {
    engine::SceneObject* copy = subSceneNode.Get();
    if (object == nullptr || copy == nullptr) return false;
    const std::string path = GameUtility::GetSceneNodePath(object, baseSceneNode.Get());
    // With an empty path there is nothing to look up, so the copy's root itself is the partner.
    engine::SceneObject* duplicated = path.empty() ? copy : copy->FindChild(path);
    if (duplicated == nullptr) return false;
    syncPairs.push_back({object, duplicated});
    return true;
}

void SceneNodeSyncer::Sync() {
    for (const auto& pair : syncPairs) {
        engine::SceneObject* from = pair.original.Get();
        engine::SceneObject* to = pair.duplicated.Get();
        // A pair that lost either object is skipped but stays in the list.
        if (from == nullptr || to == nullptr) continue;
        to->SetActive(from->ActiveSelf());
        const auto& source = from->GetTransform();
        auto& target = to->GetTransform();
        target.SetLocalPosition(source.LocalPosition());
        target.SetLocalRotation(source.LocalRotation());
        target.SetLocalScale(source.LocalScale());
    }
}
