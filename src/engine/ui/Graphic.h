#pragma once

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/ui/UIComponent.h"

namespace engine {

class Selectable;

// Something a canvas draws: a colour, an optional material, and whether touches stop on it.
class Graphic : public UIComponent {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    // Appends this graphic's commands in screen pixels (y down).
    virtual void Draw(const UIWalkState& state, std::vector<DrawCommand>& out) const = 0;
    // Whether a touch at this screen point (y up) lands on it; the box by default.
    virtual bool Contains(Vector2 screenPoint) const;

    // The colour drawn: own colour, the tint of the widget it shows, and the canvas groups' alpha.
    Color DrawnColor(const UIWalkState& state) const;
    // The same without the own colour: what tints every part of a graphic of many colours.
    Color Shade(const UIWalkState& state) const;
    // The widget whose state tints this graphic (a button's face greys when it cannot be pressed).
    void SetTintSource(Selectable* source);

    void OnCanvasLayout() override { EnsureRect(); }
    // "color", "raycastTarget", "material" (a resource path or an inline material).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    // A command with the fields every UI command shares: screen target, object name, clip.
    DrawCommand Stamp(const UIWalkState& state) const;
    // The box's corners as the draw list wants them: top-left, top-right, bottom-right, bottom-left, y down.
    std::array<DrawPoint, 4> ScreenCorners(const UIWalkState& state) const;

private:
    Ref<Selectable> tintSource;
    mutable MaterialRecorder recorder;  // what the commands drawn from the material share
};

}  // namespace engine
