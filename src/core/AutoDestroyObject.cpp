/*
 * Reads a delay and a path, resolves the path on waking, and destroys the object found once the
 * delay has passed.
 */
#include "core/AutoDestroyObject.h"

#include <nlohmann/json.hpp>

#include "core/GameUtility.h"

void AutoDestroyObject::ReadFields(const nlohmann::json& fields) {
    TimeToDestroy = fields.value("TimeToDestroy", TimeToDestroy);
    targetPath = fields.value("TargetObject", targetPath);
}

void AutoDestroyObject::Awake() {
    // A target already set wins over the path.
    if (!TargetObject && !targetPath.empty()) TargetObject = GameUtility::FindSceneNode(Owner(), targetPath);
}

void AutoDestroyObject::OnEnable() { StartRoutine(DestroyLater()); }

engine::Routine AutoDestroyObject::DestroyLater() {
    co_await engine::WaitSeconds{TimeToDestroy};
    if (engine::SceneObject* target = TargetObject.Get()) target->Destroy();
}
