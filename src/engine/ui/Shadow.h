#pragma once

#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIComponent.h"

namespace engine {

// A copy of its object's graphics drawn behind them, offset and in one colour: the drop shadow of a label.
// The distance is in canvas units, x to the right and y up.
class Shadow : public UIComponent {
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance{1.0f, -1.0f};
    bool useGraphicAlpha = true;  // the copy fades with the graphic

    // Appends the copies of these commands (drawn before them).
    virtual void AddCopies(const std::vector<DrawCommand>& drawn, float scale, std::vector<DrawCommand>& out) const;
    // "effectColor", "effectDistance" ([x, y]), "useGraphicAlpha".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void AddCopy(const std::vector<DrawCommand>& drawn, float dx, float dy, std::vector<DrawCommand>& out) const;
};

// The same copy at the four diagonal offsets: a stroke around a label's glyphs.
class Outline : public Shadow {
public:
    void AddCopies(const std::vector<DrawCommand>& drawn, float scale, std::vector<DrawCommand>& out) const override;
};

REGISTER_COMPONENT(Shadow);
REGISTER_COMPONENT(Outline);

}  // namespace engine
