#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"

// Destroys another scene object TimeToDestroy seconds of game time after each enabling, when it still exists.
class AutoDestroyObject : public engine::Behaviour {
public:
    float TimeToDestroy = 2.0f;
    engine::Ref<engine::SceneObject> TargetObject;

    void OnEnable() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    engine::Routine DestroyLater();
};
