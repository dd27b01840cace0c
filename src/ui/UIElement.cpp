/*
 * Translates the texts under a UI element by the names of their objects. UpdateLocalization walks
 * the texts, gets a key for each name from LocalizationKey and looks it up in Localization. It can
 * run again after a language change, because the key comes from the object's name and not from the
 * shown text.
 */
#include "ui/UIElement.h"

#include <cctype>

#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "progression/FontSettingMgr.h"
#include "progression/HeaderStyle.h"
#include "progression/Localization.h"

std::string UIElement::LocalizationKey(const std::string& objectName) const {
    if (objectName.find(Localization_Detect) == std::string::npos) return {};
    std::string key;
    for (std::size_t i = 0; i < objectName.size();) {
        // For "txt_loc_play" the marker matches at 0, adds "UI_" and skips eight characters;
        // "play" is then copied letter by letter.
        if (objectName.compare(i, Localization_Detect.size(), Localization_Detect) == 0) {
            key += Localization_Prefix;
            i += Localization_Detect.size();
        } else {
            key += objectName[i++];
        }
    }
    // The cast matters: toupper is undefined for the negative values a plain char can hold.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

void UIElement::UpdateLocalization() {
    for (engine::Text* text : Owner().GetComponentsInChildren<engine::Text>(true)) {
        // A styled heading takes the current language's font and style first.
        if (text->GetComponent<HeaderStyle>() != nullptr) FontSettingMgr::Instance().ApplySetting(*text);
        const std::string key = LocalizationKey(text->Owner().Name());
        if (key.empty()) continue;
        const std::string value = Localization::Instance().GetString(key);
        if (value.empty()) {
            engine::Log::Warning("Localization : Can't find text key " + key);
        } else if (value == "\\0") {
            text->SetText({});
            text->SetEnabled(false);
        } else {
            text->SetText(value);
        }
    }
}
