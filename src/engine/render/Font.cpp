/*
 * Reads a font asset and checks its face name against the list Fonts keeps. A missing "face"
 * throws from at(), an unknown one throws below.
 */
#include "engine/render/Font.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/render/Fonts.h"

namespace engine {

std::shared_ptr<Font> Font::FromJson(const nlohmann::json& json) {
    auto font = std::make_shared<Font>();
    font->familyName = json.value("familyName", std::string());
    font->face = json.at("face").get<std::string>();
    // Faces lists a face even when its file is not installed, so the asset still loads on such a
    // machine.
    for (const Fonts::Face& known : Fonts::Faces()) {
        if (known.name == font->face) return font;
    }
    throw std::invalid_argument("\"face\" names no face: " + font->face);
}

std::shared_ptr<const Font> Font::Latin() {
    static const auto latin = std::make_shared<const Font>(Font{"DejaVu Sans", "Latin"});
    return latin;
}

}  // namespace engine
