#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "progression/FontStyle.h"
#include "progression/Language.h"

// Which header style a text of the interface takes from the font settings of the current language, and how
// much larger or smaller it is drawn in a given language (a German word is longer than its English one).
class HeaderStyle : public engine::Component {
public:
    struct ScaleLanguageTextSetting {
        Language language = Language::English;
        float scale = 1.0f;
    };

    FontStyle header = FontStyle::H1_SHADOW_PINK;
    std::vector<ScaleLanguageTextSetting> scaleText;
    // On devices of low quality the text takes headerLowSetting instead, a style without costly effects.
    bool IsApplyLowSetting = false;
    FontStyle headerLowSetting = FontStyle::H1_SHADOW_PINK;

    // "header", "scaleText" ([{"language", "scale"}]), "IsApplyLowSetting", "headerLowSetting"; styles and
    // languages by name or number.
    void ReadFields(const nlohmann::json& fields) override;
};

REGISTER_COMPONENT(HeaderStyle);
