/*
 * Loads a text's header styles and per-language scales from scene JSON over the defaults the
 * component already has. A field that is absent or can't be read leaves the earlier value in
 * place.
 */
#include "progression/HeaderStyle.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "progression/EnumJson.h"

namespace {

void ReadStyle(const nlohmann::json& fields, const char* name, FontStyle& into) {
    auto found = fields.find(name);
    if (found == fields.end()) return;
    // An unknown style only logs a warning; into is written on success alone.
    if (auto style = EnumFromJson<FontStyle>(*found, font_style::COUNT, &font_style::FromName)) {
        into = *style;
    } else {
        engine::Log::Warning(std::string("[HeaderStyle] Unknown header style in \"") + name + "\": " + found->dump());
    }
}

}  // namespace

void HeaderStyle::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    ReadStyle(fields, "header", header);
    ReadStyle(fields, "headerLowSetting", headerLowSetting);
    IsApplyLowSetting = fields.value("IsApplyLowSetting", IsApplyLowSetting);
    if (auto found = fields.find("scaleText"); found != fields.end() && found->is_array()) {
        // The array replaces the whole list, while a missing or non-array field keeps the old one.
        scaleText.clear();
        for (const nlohmann::json& entry : *found) {
            const auto language =
                EnumFromJson<Language>(entry.value("language", nlohmann::json()), languages::COUNT, &languages::FromName);
            if (!language) {
                engine::Log::Warning("[HeaderStyle] A text scale names no language: " + entry.dump());
                continue;
            }
            // An entry without a scale counts as 1.0, the normal size.
            scaleText.push_back({*language, entry.value("scale", 1.0f)});
        }
    }
}
