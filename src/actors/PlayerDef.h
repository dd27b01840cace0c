#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/ObjectDef.h"

// The definition of a hero. It carries his run, jump and dash values as fields, but the hero takes his values
// from the definition's named properties ("Speed", "JumpHeight", ...), which the designers tune; the fields
// are read with the asset and left alone. Each hero kind may extend it.
class PlayerDef : public ObjectDef {
public:
    float speed = 0.0f;
    float jumpHeight = 0.0f;
    int airJumpCount = 0;
    float airJumpHeight = 0.0f;
    float dashDistance = 0.0f;
    float dashSpeed = 0.0f;
    float jumpDownSpeed = 0.0f;

    void ReadFields(const nlohmann::json& document) override;
};

REGISTER_OBJECT_DEF(PlayerDef);
