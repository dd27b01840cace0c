#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

// Destroys its own scene object TimeToDestroy seconds of game time after each enabling.
class AutoDestroy : public engine::Behaviour {
public:
    float TimeToDestroy = 2.0f;

    void OnEnable() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    engine::Routine DestroyLater();
};

REGISTER_COMPONENT(AutoDestroy);
