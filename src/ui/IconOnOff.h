#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Sprite;
}  // namespace engine

// An icon with an on and an off picture (sound, music, vibration), shown by the object's image.
class IconOnOff : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> onImage;
    std::shared_ptr<engine::Sprite> offImage;

    // Fields: "onImage", "offImage" (picture paths).
    void ReadFields(const nlohmann::json& fields) override;
    void TurnOn();
    void TurnOff();
};

REGISTER_COMPONENT(IconOnOff);
