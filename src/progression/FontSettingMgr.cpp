#include "progression/FontSettingMgr.h"

#include "core/GraphicProfiler.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Shadow.h"
#include "progression/HeaderStyle.h"

namespace {

// The group of each language, in the order of the languages.
constexpr std::array<FontModular, languages::COUNT> GROUPS = {
    FontModular::ENGLISH,        // English
    FontModular::EUROPE,         // French
    FontModular::EUROPE,         // German
    FontModular::EUROPE,         // Spanish
    FontModular::ASIAN,          // Russian
    FontModular::ASIAN,          // Indonesian
    FontModular::ASIAN,          // Vietnamese
    FontModular::ASIAN_THAI,     // Thai
    FontModular::ASIAN_KOREAN,   // Korean
    FontModular::ASIAN_CHINESE,  // Chinese
};

}  // namespace

FontSettingMgr::FontSettingMgr() : font(engine::Font::Latin()), FontModularSetting(GROUPS) {}

void FontSettingMgr::InitLanguage(Language lang) {
    curLang = languages::FromInt(static_cast<int32_t>(lang));
    const auto def = engine::Resources::Load<FontHeaderSettingDef>(SETTING_PATH);
    if (!def) {
        engine::Log::Error("[FontSettingMgr] Missing font settings " + std::string(SETTING_PATH) +
                           ": texts keep the style of their templates");
        Settings.clear();
        return;
    }
    Settings = def->Settings;

    // The first entry of the language's group decides; a group without an entry changes nothing.
    const FontModular group = FontModularSetting[static_cast<std::size_t>(languages::Index(curLang))];
    for (const SettingLanguage& setting : Settings) {
        if (setting.fontModular != group) continue;
        if (!setting.fontName.empty()) {
            LoadFont(setting.fontName);
            fontStyleType = setting.FontStyleType;
        }
        if (setting.headers.empty()) {
            // Styling would have no style to fall back on.
            engine::Log::Error("[FontSettingMgr] The font setting of group " + std::to_string(static_cast<int>(group)) +
                               " has no header style: texts keep the style of their templates");
            headerStyleSetting.reset();
        } else {
            headerStyleSetting = setting.headers;
        }
        return;
    }
}

void FontSettingMgr::LoadFont(const std::string& name) {
    if (auto loaded = engine::Resources::Load<engine::Font>(std::string(fontPath) + name)) {
        font = std::move(loaded);
        fontName = name;
        return;
    }
    // A missing face must not make the texts invisible: the Latin face draws every script through its chain.
    engine::Log::Error("[FontSettingMgr] Missing font " + std::string(fontPath) + name + ": the " +
                       std::string(FALLBACK_FONT) + " face is used");
    auto fallback = engine::Resources::Load<engine::Font>(std::string(fontPath) + std::string(FALLBACK_FONT));
    font = fallback ? std::shared_ptr<const engine::Font>(std::move(fallback)) : engine::Font::Latin();
    fontName = std::string(FALLBACK_FONT);
}

void FontSettingMgr::ApplySetting(engine::Text& item) const {
    engine::SceneObject& owner = item.Owner();
    const HeaderStyle* style = owner.GetComponent<HeaderStyle>();
    if (style == nullptr) return;

    // The header: the low-quality one on devices that cannot afford the effects, when the text has one.
    FontStyle header = style->header;
    const bool low = GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::FONT_LEVEL) == 0;
    if (low && style->IsApplyLowSetting) header = style->headerLowSetting;
    if (!headerStyleSetting) return;

    // The group's first style stands in for a header the group does not define.
    const HeaderStyleSetting* setting = &headerStyleSetting->front();
    for (const HeaderStyleSetting& candidate : *headerStyleSetting) {
        if (candidate.fontHeader == header) {
            setting = &candidate;
            break;
        }
    }

    // Font, size and colour.
    item.font = fontName;
    item.language = font->face;
    item.fontStyle = fontStyleType;
    if (setting->size > 0) item.fontSize = static_cast<float>(setting->size);
    item.color = setting->color;

    // Drop shadow. An outline is a kind of shadow to the toolkit, so it is told apart here.
    std::vector<engine::Shadow*> shadows = owner.GetComponents<engine::Shadow>();
    const bool noShadow = low || (setting->dropShadow.distance.x == 0.0f && setting->dropShadow.distance.y == 0.0f);
    if (noShadow) {
        for (engine::Shadow* shadow : shadows) shadow->SetEnabled(false);
    } else {
        engine::Shadow* last = nullptr;
        for (engine::Shadow* shadow : shadows) {
            if (dynamic_cast<engine::Outline*>(shadow) == nullptr) last = shadow;
        }
        if (last == nullptr) {
            // A new shadow starts with the toolkit's defaults and takes the style at the next styling.
            owner.AddComponent<engine::Shadow>();
        } else {
            last->effectColor = setting->dropShadow.color;
            last->effectDistance = setting->dropShadow.distance;
        }
    }

    // Outline.
    engine::Outline* outline = owner.GetComponent<engine::Outline>();
    if (outline == nullptr) outline = owner.AddComponent<engine::Outline>();
    if (low || setting->stroke == 0.0f) {
        outline->effectColor = {0.0f, 0.0f, 0.0f, 0.0f};
        outline->SetEnabled(false);
    } else {
        outline->SetEnabled(true);
        outline->effectColor = {0.0f, 0.0f, 0.0f, 1.0f};
        outline->effectDistance = {setting->stroke, setting->stroke};
    }

    // Scale for the current language.
    engine::Transform& transform = owner.GetTransform();
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    for (const HeaderStyle::ScaleLanguageTextSetting& scale : style->scaleText) {
        if (scale.language == curLang) {
            transform.SetLocalScale({scale.scale, scale.scale, scale.scale});
            break;
        }
    }
}
