#include "core/TemplatePoolObjectController.h"

#include <nlohmann/json.hpp>

void TemplatePoolObjectController::ReadFields(const nlohmann::json& fields) {
    autoKillTime = fields.value("autoKillTime", autoKillTime);
}

void TemplatePoolObjectController::SetPoolObject(std::shared_ptr<TemplatePoolObject> entry) {
    CancelInvoke(AUTO_KILL);
    poolObject = std::move(entry);
    if (autoKillTime <= 0.0f || poolObject == nullptr) return;
    Invoke(AUTO_KILL, [this, entry = poolObject, take = poolObject->GetTakeCount()] { AutoKill(entry, take); },
           autoKillTime);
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

void TemplatePoolObjectController::AutoKill(const std::shared_ptr<TemplatePoolObject>& entry, unsigned take) {
    if (entry != poolObject || entry->IsIdle() || entry->GetTakeCount() != take) return;
    Kill();
}
