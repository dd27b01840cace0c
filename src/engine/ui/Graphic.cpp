/*
 * Holds what drawable UI pieces have in common: the touch test, the final colour, the start of a
 * draw command and the shared fields. A derived Draw takes a command from Stamp, corners from
 * ScreenCorners and a colour from DrawnColor, which multiplies the graphic's own colour by Shade.
 * Points in the walk state have y up and draw commands y down, so both the clip and the corners
 * are turned over with the same screen height.
 */
#include "engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/ColorMath.h"
#include "engine/ui/Selectable.h"

namespace engine {

bool Graphic::Contains(Vector2 screenPoint) const {
    const RectTransform* box = Rect();
    if (box == nullptr) return false;
    // In the box's own space, so rotated and scaled boxes hit where they are drawn.
    const Vector3 local = Owner().GetTransform().InverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
    return box->LocalRect().Contains(local.XY());
}

void Graphic::SetTintSource(Selectable* source) { tintSource = source; }

Color Graphic::Shade(const UIWalkState& state) const {
    Color c = Color::White();
    // Without a live tint source the colour stays white, which changes nothing when multiplied;
    // the groups' alpha still applies.
    if (const Selectable* source = tintSource.Get()) c = source->CurrentTint(state);
    c.a *= state.alpha;
    return c;
}

Color Graphic::DrawnColor(const UIWalkState& state) const { return MultiplyColor(color, Shade(state)); }

DrawCommand Graphic::Stamp(const UIWalkState& state) const {
    DrawCommand command;
    command.object = Owner().SharedName();
    command.viewport = {0.0f, 0.0f, 0.0f, state.screenHeight};
    if (state.clip) {
        const engine::Rect& c = *state.clip;
        // The clip's top edge is y + height with y up, so that sum is what gets flipped: on a 1080
        // high screen, y 100 and height 200 give a top of 780.
        command.clip = DrawRect{c.x, state.screenHeight - (c.y + c.height), c.width, c.height};
    }
    if (material) command.material = recorder.Record(*material);
    return command;
}

std::array<DrawPoint, 4> Graphic::ScreenCorners(const UIWalkState& state) const {
    if (Rect() == nullptr) return {};
    // World corners run bottom-left, top-left, top-right, bottom-right with y up.
    const auto w = WorldCorners(state);
    auto flip = [&](const Vector3& p) { return DrawPoint{p.x, state.screenHeight - p.y}; };
    return {flip(w[1]), flip(w[2]), flip(w[3]), flip(w[0])};
}

void Graphic::ReadFields(const nlohmann::json& fields) {
    EnsureRect();
    if (auto found = fields.find("color"); found != fields.end()) color = ColorFromJson(*found, color);
    raycastTarget = fields.value("raycastTarget", raycastTarget);
    if (auto found = fields.find("material"); found != fields.end()) {
        // A string is loaded as a resource path and an object is read in place; a value of another
        // kind leaves the material as it was.
        if (found->is_string()) {
            material = Resources::Load<Material>(found->get<std::string>());
        } else if (found->is_object()) {
            material = Material::FromJson(*found);
        }
    }
}

}  // namespace engine
