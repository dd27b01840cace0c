/*
 * Moves the object onto a target's world position when the device check passes; on other devices,
 * or without a target, it stays put.
 */
#include "ui/RealignIphoneX.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "online/framework/SkerraWrapper.h"
#include "ui/UIBinding.h"

void RealignIphoneX::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    targetPath = ui_binding::ReadString(fields, "IPhoneXTargetTransform");
}

void RealignIphoneX::Awake() { IPhoneXTargetTransform = ui_binding::Find(Owner(), targetPath, "RealignIphoneX"); }

void RealignIphoneX::Start() {
    engine::SceneObject* target = IPhoneXTargetTransform.Get();
    if (target == nullptr || !SkerraWrapper::Instance().IsIPhoneX()) return;
    // Copied once at start: later movement of the target is not followed.
    ui_binding::SetWorldPosition(Owner(), target->GetTransform().Position());
}
