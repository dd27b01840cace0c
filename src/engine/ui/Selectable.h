#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/UIComponent.h"

namespace engine {

class Graphic;

// The base of what a player presses: buttons, toggles, sliders and input fields. It can be made not
// interactable (it still stops the touches that land on it, as a greyed button does), and it tints its
// target graphic by its state.
class Selectable : public UIComponent {
public:
    struct Tints {
        Color normal = Color::White();
        Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    Tints tints;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Whether a press would do anything: enabled, interactable, and no canvas group above locks it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    Color CurrentTint(const UIWalkState& state) const;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnCanvasLayout() override;
    // "interactable", "targetGraphic" (path from this object; its own graphic when absent), and "tints"
    // {"normal", "pressed", "disabled"}.
    void ReadFields(const nlohmann::json& fields) override;

protected:
    // Finds the object a field names, from this object (".." goes up); null with a log line when absent.
    class SceneObject* FindNamed(const std::string& path, const char* field) const;

private:
    bool interactable = true;
    bool pressed = false;
    bool bound = false;
    std::string targetGraphicPath;
    Ref<Graphic> targetGraphic;
};

}  // namespace engine
