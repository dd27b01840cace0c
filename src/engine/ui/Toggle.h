#pragma once

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A switch: each click turns it over and tells its listeners the new state. Its check mark (a graphic
// named by path) shows only while it is on.
class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // Listeners hear a change; setting the state it already has says nothing.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn = value; }

    void OnPointerClick(const PointerEvent& e) override;
    void OnCanvasLayout() override;
    // Selectable fields, "isOn", "graphic" (path of the check mark) and "onValueChanged" (bindings).
    void ReadFields(const nlohmann::json& fields) override;

private:
    bool isOn = true;
    bool markBound = false;
    std::string graphicPath;
    Ref<Graphic> mark;
};

REGISTER_COMPONENT(Toggle);

}  // namespace engine
