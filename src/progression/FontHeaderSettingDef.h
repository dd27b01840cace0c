#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"
#include "progression/FontModular.h"
#include "progression/FontStyle.h"

// A text's drop shadow: its colour and how far it falls; a distance of (0, 0) means no shadow.
struct DropShadowSetting {
    engine::Color color{0.0f, 0.0f, 0.0f, 0.5f};
    engine::Vector2 distance;
};

// One header style of a language group.
struct HeaderStyleSetting {
    FontStyle fontHeader = FontStyle::H1_SHADOW_PINK;
    engine::Color color = engine::Color::White();
    int size = 0;          // 0 or less keeps the text's own size
    float stroke = 0.0f;   // width of the black outline; 0 means none
    DropShadowSetting dropShadow;
};

// What one language group uses: a font (empty keeps the current one), the toolkit's font style and the
// header styles.
struct SettingLanguage {
    FontModular fontModular = FontModular::ENGLISH;
    std::string fontName;
    engine::Text::FontStyle FontStyleType = engine::Text::FontStyle::NORMAL;
    std::vector<HeaderStyleSetting> headers;
};

// The font settings asset, "Fonts/FontHeaderSettingDef".
class FontHeaderSettingDef {
public:
    static constexpr std::string_view TYPE_NAME = "FontHeaderSettingDef";

    std::vector<SettingLanguage> Settings;

    // "Settings": [{"fontModular", "fontName", "FontStyleType" ("Normal", "Bold", "Italic", "BoldAndItalic"),
    // "headers": [{"fontHeader", "color", "size", "stroke", "dropShadow": {"color", "distance"}}]}].
    // Enumerations by name or number. An entry naming an unknown group or header is left out with a log line.
    static std::shared_ptr<FontHeaderSettingDef> FromJson(const nlohmann::json& json);
};
