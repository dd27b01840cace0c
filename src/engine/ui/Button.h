#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Calls its click listeners when a touch goes down and comes up on it without becoming a drag.
class Button : public Selectable {
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEvent& e) override;
    // Selectable fields and "onClick" (handler bindings).
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(Button);

}  // namespace engine
