#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

// Keeps its object's depth at another object's depth plus an offset, whatever moved either during the frame.
class PositionZLocker : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> lockTransform;
    float offset = 0.0f;

    void Awake() override;
    void LateUpdate() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    engine::Transform* cachedTransform = nullptr;
    std::string lockPath;  // how the template names lockTransform
};

REGISTER_COMPONENT(PositionZLocker);
