#include "core/TemplatePoolObjectController.h"

#include <nlohmann/json.hpp>

void TemplatePoolObjectController::ReadFields(const nlohmann::json& fields) {
    autoKillTime = fields.value("autoKillTime", autoKillTime);
}

void TemplatePoolObjectController::SetPoolObject(std::shared_ptr<TemplatePoolObject> entry) {
    CancelInvoke(AUTO_KILL);
    poolObject = std::move(entry);
    if (autoKillTime <= 0.0f || poolObject == nullptr) return;
    // The take alone identifies this use: the entry belongs to this controller's object for good. Kept that
    // small, the call fits inside the engine's delayed call, and a pooled effect's round trip stays off the heap.
    Invoke(AUTO_KILL, [this, take = poolObject->GetTakeCount()] { AutoKill(take); }, autoKillTime);
}

void TemplatePoolObjectController::Kill() {
    CancelInvoke(AUTO_KILL);
    if (poolObject) {
        auto entry = std::move(poolObject);
        poolObject = nullptr;
        entry->Return();
    } else {
        Owner().Destroy();
    }
}

void TemplatePoolObjectController::AutoKill(unsigned take) {
    if (!poolObject || poolObject->IsIdle() || poolObject->GetTakeCount() != take) return;
    Kill();
}
