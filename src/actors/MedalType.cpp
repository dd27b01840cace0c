/*
 * Turns drop kinds into text and back through one shared table, so both directions agree on the
 * names.
 */
#include "actors/MedalType.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

constexpr std::pair<std::string_view, MedalType> NAMES[] = {
    {"Medal", MedalType::Medal},
    {"BigMedal", MedalType::BigMedal},
    {"MegaMedal", MedalType::MegaMedal},
    {"PowerUp", MedalType::PowerUp},
    {"PowerUp_AirStrike", MedalType::PowerUp_AirStrike},
    {"PowerUp_Frenzy", MedalType::PowerUp_Frenzy},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The lengths must match too, so "powerup" does not match "PowerUp_Frenzy". The characters
    // come as unsigned because tolower is undefined for negative values.
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

bool TryParseMedalType(std::string_view name, MedalType& type) {
    for (const auto& [known, value] : NAMES) {
        if (SameIgnoringCase(name, known)) {
            type = value;
            return true;
        }
    }
    return false;
}

std::string MedalTypeName(MedalType type) {
    for (const auto& [known, value] : NAMES) {
        if (value == type) return std::string(known);
    }
    // A value of 7 gives "7", which TryParseMedalType does not read back.
    return std::to_string(static_cast<int32_t>(type));
}
