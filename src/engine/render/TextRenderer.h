#pragma once

#include "engine/scene/ComponentRegistry.h"
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Fonts.h"
#include "engine/render/Renderer.h"

namespace engine {

// Text placed in the world (labels, floating numbers), drawn through a camera like a sprite. Screen-space
// UI text is the UI toolkit's; both draw the same TEXT commands with the same fonts.
class TextRenderer : public Renderer {
public:
    using Align = DrawCommand::Align;

    std::string text;
    float characterSize = 0.5f;  // line height in world units
    Color color = Color::White();
    Align anchor = Align::MIDDLE_CENTER;  // which point of the text sits on the object
    std::string language;                 // picks the font chain ("" Latin)

    void Draw(const CameraView& view, std::vector<DrawCommand>& out) const override;
    // Fields: "text", "characterSize", "color", "anchor" ("UpperLeft" ... "LowerRight"), "language".
    void ReadFields(const nlohmann::json& fields) override;
    static bool ParseAlign(std::string_view name, Align& align);

private:
    // The last text measured and the copy its commands share: a label that stays the same is measured once.
    struct Shown {
        std::string text, language;
        float fontSize = 0.0f;
        Fonts::Metrics metrics;
        SharedText shared;
        bool valid = false;
    };
    mutable Shown shown;
};

REGISTER_COMPONENT(TextRenderer);

}  // namespace engine
