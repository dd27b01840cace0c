/*
 * Keeps a pressed flag from the pointer events and turns it, together with the enabled and
 * interactable state, into one of three tints. The tint is not pushed to the graphic: the graphic
 * is given this object as its tint source, and CurrentTint works the colour out when asked. The
 * graphic is bound on the first layout pass, or earlier by a direct call.
 */
#include "engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/ColorMath.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(Owner());
}

Graphic* Selectable::TargetGraphic() const { return targetGraphic.Get(); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic is released before the new one is attached. In the other order, setting the
    // same graphic again would leave it without a tint source.
    if (Graphic* old = targetGraphic.Get()) old->SetTintSource(nullptr);
    targetGraphic = graphic;
    if (graphic != nullptr) graphic->SetTintSource(this);
    // Set for a null graphic too, so a failed lookup is not repeated and a graphic cleared by code
    // stays cleared.
    bound = true;
}

Color Selectable::CurrentTint(const UIWalkState& state) const {
    // Disabled wins over pressed, so a control locked while held greys at once. The lock from the
    // groups above comes from the walk's state here, not from CanvasGroup.
    if (!interactable || !IsEnabled() || !state.interactable) return tints.disabled;
    return pressed ? tints.pressed : tints.normal;
}

void Selectable::OnPointerDown(const PointerEvent&) { pressed = IsInteractable(); }

// Cleared without asking whether it is interactable, since it may have been locked during the
// press.
void Selectable::OnPointerUp(const PointerEvent&) { pressed = false; }

void Selectable::OnCanvasLayout() {
    EnsureRect();
    if (bound) return;
    // The target is looked up once the whole tree exists: a template builds children after components.
    SceneObject* holder = targetGraphicPath.empty() ? &Owner() : FindNamed(targetGraphicPath, "targetGraphic");
    SetTargetGraphic(holder != nullptr ? holder->GetComponent<Graphic>() : nullptr);
}

SceneObject* Selectable::FindNamed(const std::string& path, const char* field) const {
    SceneObject* found = UIHandlers::Resolve(Owner(), path);
    if (found == nullptr) Log::Warning("[UI] \"" + Owner().Path() + "\": no " + field + " at \"" + path + "\"");
    return found;
}

void Selectable::ReadFields(const nlohmann::json& fields) {
    EnsureRect();
    interactable = fields.value("interactable", interactable);
    targetGraphicPath = fields.value("targetGraphic", targetGraphicPath);
    if (auto found = fields.find("tints"); found != fields.end() && found->is_object()) {
        if (auto c = found->find("normal"); c != found->end()) tints.normal = ColorFromJson(*c, tints.normal);
        if (auto c = found->find("pressed"); c != found->end()) tints.pressed = ColorFromJson(*c, tints.pressed);
        if (auto c = found->find("disabled"); c != found->end()) tints.disabled = ColorFromJson(*c, tints.disabled);
    }
}

}  // namespace engine
