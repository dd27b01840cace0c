#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"

// Destroys another scene object TimeToDestroy seconds of game time after each enabling, when it still exists.
class AutoDestroyObject : public engine::Behaviour {
public:
    float TimeToDestroy = 2.0f;
    engine::Ref<engine::SceneObject> TargetObject;

    void Awake() override;
    void OnEnable() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    engine::Routine DestroyLater();

    std::string targetPath;  // how the template names TargetObject; found once the whole copy exists
};

REGISTER_COMPONENT(AutoDestroyObject);
