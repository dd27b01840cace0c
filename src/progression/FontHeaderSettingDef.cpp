/*
 * Turns the font settings JSON into a FontHeaderSettingDef. FromJson walks the language groups and
 * passes each header style to HeaderFromJson, which uses the small readers above it. A group or
 * header without a known name is logged and dropped while the rest still loads. Both lists keep
 * the order of the JSON, which matters because FontSettingMgr takes a group's first entry and
 * falls back on its first header style.
 */
#include "progression/FontHeaderSettingDef.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/render/ColorMath.h"
#include "progression/EnumJson.h"

namespace {

// One more than the highest FontModular value (LOW_SETTING = 6), so a new group needs this raised
// together with the name table.
constexpr int32_t FONT_MODULAR_COUNT = 7;

// Only an array of exactly two numbers is read; other shapes give a default vector instead of an
// exception.
engine::Vector2 VectorFromJson(const nlohmann::json& value) {
    if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
        return {value[0].get<float>(), value[1].get<float>()};
    }
    return {};
}

engine::Text::FontStyle ToolkitStyle(const nlohmann::json& value) {
    using Style = engine::Text::FontStyle;
    // The range is checked before the cast: 2 becomes the style with value 2, while 4 or -1
    // becomes NORMAL.
    if (value.is_number_integer()) {
        const auto n = value.get<int>();
        return n >= 0 && n <= 3 ? static_cast<Style>(n) : Style::NORMAL;
    }
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    if (name == "Bold") return Style::BOLD;
    if (name == "Italic") return Style::ITALIC;
    if (name == "BoldAndItalic") return Style::BOLD_AND_ITALIC;
    return Style::NORMAL;
}

std::optional<HeaderStyleSetting> HeaderFromJson(const nlohmann::json& json) {
    const auto header = EnumFromJson<FontStyle>(json.value("fontHeader", nlohmann::json()), font_style::COUNT,
                                                &font_style::FromName);
    // The header is the one required field; the others keep the defaults of HeaderStyleSetting
    // when absent.
    if (!header) return std::nullopt;
    HeaderStyleSetting setting;
    setting.fontHeader = *header;
    if (auto found = json.find("color"); found != json.end()) setting.color = engine::ColorFromJson(*found);
    setting.size = json.value("size", setting.size);
    setting.stroke = json.value("stroke", setting.stroke);
    if (auto shadow = json.find("dropShadow"); shadow != json.end() && shadow->is_object()) {
        if (auto color = shadow->find("color"); color != shadow->end()) {
            setting.dropShadow.color = engine::ColorFromJson(*color, setting.dropShadow.color);
        }
        if (auto distance = shadow->find("distance"); distance != shadow->end()) {
            setting.dropShadow.distance = VectorFromJson(*distance);
        }
    }
    return setting;
}

}  // namespace

std::shared_ptr<FontHeaderSettingDef> FontHeaderSettingDef::FromJson(const nlohmann::json& json) {
    auto def = std::make_shared<FontHeaderSettingDef>();
    // at() throws when "Settings" is absent, so such an asset fails as a whole instead of loading
    // empty.
    const nlohmann::json& settings = json.at("Settings");
    for (const nlohmann::json& entry : settings) {
        const auto group = EnumFromJson<FontModular>(entry.value("fontModular", nlohmann::json()), FONT_MODULAR_COUNT,
                                                     &font_modular::FromName);
        if (!group) {
            engine::Log::Warning("[FontSettingMgr] A font setting names no language group: " + entry.dump());
            continue;
        }
        SettingLanguage setting;
        setting.fontModular = *group;
        setting.fontName = entry.value("fontName", std::string());
        setting.FontStyleType = ToolkitStyle(entry.value("FontStyleType", nlohmann::json()));
        for (const nlohmann::json& header : entry.value("headers", nlohmann::json::array())) {
            if (auto style = HeaderFromJson(header)) {
                setting.headers.push_back(*style);
            } else {
                engine::Log::Warning("[FontSettingMgr] A header style names no header: " + header.dump());
            }
        }
        def->Settings.push_back(std::move(setting));
    }
    return def;
}
