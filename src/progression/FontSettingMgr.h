#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "progression/FontHeaderSettingDef.h"
#include "progression/FontModular.h"
#include "progression/Language.h"

// The font and the header styles of the current language's group, from the font settings asset, and the
// styling of one text by its HeaderStyle: font, size, colour, drop shadow, outline and per-language scale.
class FontSettingMgr : public Singleton<FontSettingMgr> {
public:
    static constexpr std::string_view SETTING_PATH = "Fonts/FontHeaderSettingDef";
    static constexpr std::string_view fontPath = "Fonts/";
    // The font every text can fall back to when the one a group names is missing.
    static constexpr std::string_view FALLBACK_FONT = "Latin";

    // Picks the font, font style and header styles of the language's group. A value outside the ten
    // languages reads as English.
    void InitLanguage(Language lang);
    void InitLanguage(int32_t lang) { InitLanguage(languages::FromInt(lang)); }

    // Styles a text that carries a HeaderStyle (callers make sure it does; one without is left alone).
    void ApplySetting(engine::Text& item) const;

    const std::vector<SettingLanguage>& GetSettings() const { return Settings; }
    const std::optional<std::vector<HeaderStyleSetting>>& GetHeaderStyleSetting() const { return headerStyleSetting; }
    // The font asset's name ("Thai") and the asset itself.
    const std::string& GetFontName() const { return fontName; }
    const std::shared_ptr<const engine::Font>& GetFont() const { return font; }
    engine::Text::FontStyle GetFontStyleType() const { return fontStyleType; }
    Language GetCurLang() const { return curLang; }

private:
    friend class Singleton<FontSettingMgr>;
    FontSettingMgr();

    void LoadFont(const std::string& name);

    std::vector<SettingLanguage> Settings;
    std::optional<std::vector<HeaderStyleSetting>> headerStyleSetting;
    std::string fontName{FALLBACK_FONT};
    std::shared_ptr<const engine::Font> font;
    engine::Text::FontStyle fontStyleType = engine::Text::FontStyle::NORMAL;
    Language curLang = Language::English;
    std::array<FontModular, languages::COUNT> FontModularSetting{};
};
