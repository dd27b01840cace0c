/*
 * A click flips the stored state and tells the listeners; the check mark's visibility follows in
 * the next layout pass, which reads that state.
 */
#include "engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    isOn = value;
    onValueChanged.Invoke(Owner(), isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnCanvasLayout() {
    Selectable::OnCanvasLayout();
    // Looked up in the first layout pass only, found or not, so a missing graphic is not searched
    // for again.
    if (!markBound && !graphicPath.empty()) {
        SceneObject* holder = FindNamed(graphicPath, "graphic");
        mark = holder != nullptr ? holder->GetComponent<Graphic>() : nullptr;
    }
    markBound = true;
    if (Graphic* g = mark.Get()) g->SetEnabled(isOn);
}

void Toggle::ReadFields(const nlohmann::json& fields) {
    Selectable::ReadFields(fields);
    // Assigned directly, so loading a state does not invoke onValueChanged.
    isOn = fields.value("isOn", isOn);
    graphicPath = fields.value("graphic", graphicPath);
    onValueChanged.SetBindings(UIHandlers::ReadBindings(fields, "onValueChanged"));
}

}  // namespace engine
