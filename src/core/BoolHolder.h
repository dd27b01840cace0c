#pragma once

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"

// One flag set in the scene data.
class BoolHolder : public engine::Behaviour {
public:
    bool value = false;

    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(BoolHolder);
