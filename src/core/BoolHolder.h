#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// One flag set in the scene data.
class BoolHolder : public engine::Behaviour {
public:
    bool value = false;

    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(BoolHolder);
