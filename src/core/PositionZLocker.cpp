/*
 * Resolves the followed object once, in Awake, from the path ReadFields must have stored by then,
 * and rewrites the world z in every LateUpdate.
 */
#include "core/PositionZLocker.h"

#include <nlohmann/json.hpp>

#include "core/GameUtility.h"

void PositionZLocker::ReadFields(const nlohmann::json& fields) {
    offset = fields.value("offset", offset);
    lockPath = fields.value("lockTransform", lockPath);
}

void PositionZLocker::Awake() {
    cachedTransform = &GetTransform();
    // A target that is already assigned wins over the path.
    if (!lockTransform && !lockPath.empty()) lockTransform = GameUtility::FindSceneNode(Owner(), lockPath);
}

void PositionZLocker::LateUpdate() {
    const engine::SceneObject* lock = lockTransform.Get();
    if (lock == nullptr) return;
    engine::Vector3 position = cachedTransform->Position();
    position.z = lock->GetTransform().Position().z + offset;
    cachedTransform->SetPosition(position);
}
