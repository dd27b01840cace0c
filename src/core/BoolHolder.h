#pragma once

#include "engine/Behaviour.h"

// One flag set in the scene data.
class BoolHolder : public engine::Behaviour {
public:
    bool value = false;

    void ReadFields(const nlohmann::json& fields) override;
};
