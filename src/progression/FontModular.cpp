/*
 * Maps a language group's name to its FontModular value by an exact, case-sensitive search; a new
 * group needs a row here and a larger array size, or its name in the settings is not recognised.
 */
#include "progression/FontModular.h"

#include <array>
#include <utility>

std::optional<FontModular> font_modular::FromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, FontModular>, 7> NAMES = {{
        {"ENGLISH", FontModular::ENGLISH},
        {"EUROPE", FontModular::EUROPE},
        {"ASIAN", FontModular::ASIAN},
        {"ASIAN_THAI", FontModular::ASIAN_THAI},
        {"ASIAN_CHINESE", FontModular::ASIAN_CHINESE},
        {"ASIAN_KOREAN", FontModular::ASIAN_KOREAN},
        {"LOW_SETTING", FontModular::LOW_SETTING},
    }};
    for (const auto& [text, value] : NAMES) {
        if (text == name) return value;
    }
    return std::nullopt;
}
