#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

// Moves an element out of a screen notch's way, on the phones that have one.
class RealignIphoneX : public engine::Behaviour {
public:
    // Fields: the path of "IPhoneXTargetTransform" (the place to move to).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::SceneObject> IPhoneXTargetTransform;
    std::string targetPath;
};

REGISTER_COMPONENT(RealignIphoneX);
