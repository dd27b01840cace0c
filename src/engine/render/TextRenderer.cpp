/*
 * Places a block of text at the object's position and emits one TEXT command for it. Draw derives
 * the font size from the object's scale and the camera zoom, measures the text through a cache,
 * then shifts the block so its anchor point lands on the object. The cache compares its inputs on
 * the next draw, so the public fields can be changed without telling the renderer.
 */
#include "engine/render/TextRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/render/ColorMath.h"
#include "engine/render/Fonts.h"

namespace engine {

// The match is exact and case-sensitive. An unknown name leaves align as it was, which ReadFields
// relies on to keep the current anchor when the field is absent.
bool TextRenderer::ParseAlign(std::string_view name, Align& align) {
    static constexpr std::pair<std::string_view, Align> NAMES[] = {
        {"UpperLeft", Align::UPPER_LEFT},   {"UpperCenter", Align::UPPER_CENTER}, {"UpperRight", Align::UPPER_RIGHT},
        {"MiddleLeft", Align::MIDDLE_LEFT}, {"MiddleCenter", Align::MIDDLE_CENTER}, {"MiddleRight", Align::MIDDLE_RIGHT},
        {"LowerLeft", Align::LOWER_LEFT},   {"LowerCenter", Align::LOWER_CENTER}, {"LowerRight", Align::LOWER_RIGHT}};
    for (const auto& [text, value] : NAMES) {
        if (text == name) {
            align = value;
            return true;
        }
    }
    return false;
}

void TextRenderer::Draw(const CameraView& view, std::vector<DrawCommand>& out) const {
    if (text.empty()) return;
    const Transform& transform = Owner().GetTransform();
    // With characterSize 0.5, scale 1 and 96 pixels per unit the line is 48 pixels high, which
    // gives a font size of 40 below.
    const float pixelSize = characterSize * transform.LossyScale().y * view.PixelsPerUnit();
    if (pixelSize < 1.0f) return;
    // Font size in pixels is the line height over the font's line spacing.
    const float fontSize = pixelSize / 1.2f;
    // The size is compared exactly, so a zooming camera, or two cameras with different zooms,
    // cause a new measurement whenever the size differs from the last one.
    if (!shown.valid || shown.fontSize != fontSize || shown.text != text || shown.language != language) {
        shown.metrics = Fonts::Measure(text, fontSize, language);
        shown.text = text;
        shown.language = language;
        shown.fontSize = fontSize;
        shown.shared = SharedText(text);
        shown.valid = true;
    }
    const Fonts::Metrics& metrics = shown.metrics;
    const DrawPoint at = view.ToPixels(transform.Position());
    // Needs the Align values numbered row by row from the upper left: value 5 is column 2, row 1,
    // so the block moves left by its full width and up by half its height.
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    const float left = at.x - metrics.width * (column * 0.5f);
    const float top = at.y - metrics.height * (row * 0.5f);
    DrawCommand command;
    command.kind = DrawCommand::Kind::TEXT;
    command.corners = {DrawPoint{left, top}, DrawPoint{left + metrics.width, top},
                       DrawPoint{left + metrics.width, top + metrics.height}, DrawPoint{left, top + metrics.height}};
    if (!view.Overlaps(command.Bounds())) return;
    Stamp(command, view);
    command.text = shown.shared;
    command.fontSize = fontSize;
    command.language = language;
    command.align = anchor;
    command.color = color;
    out.push_back(std::move(command));
}

void TextRenderer::ReadFields(const nlohmann::json& fields) {
    Renderer::ReadFields(fields);
    text = fields.value("text", text);
    characterSize = fields.value("characterSize", characterSize);
    if (auto found = fields.find("color"); found != fields.end()) color = ColorFromJson(*found, color);
    ParseAlign(fields.value("anchor", std::string()), anchor);
    language = fields.value("language", language);
}

}  // namespace engine
