/*
 * Passes a click on to the listeners, with the owner, while interactable; the data's "onClick"
 * supplies the bindings.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke(Owner());
}

void Button::ReadFields(const nlohmann::json& fields) {
    Selectable::ReadFields(fields);
    onClick.SetBindings(UIHandlers::ReadBindings(fields, "onClick"));
}

}  // namespace engine
