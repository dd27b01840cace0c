#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What an enemy kill can drop. 10 to 12 are the power-ups, which the drop roll holds back until the tutorial has
// taught air strike and frenzy.
enum class MedalType : int32_t {
    Medal = 0,
    BigMedal = 1,
    MegaMedal = 2,
    PowerUp = 10,
    PowerUp_AirStrike = 11,
    PowerUp_Frenzy = 12,
};

// The kind named by its enumerator name in any letter case ("medal", "POWERUP_FRENZY"). False for any other text;
// type is then left alone.
bool TryParseMedalType(std::string_view name, MedalType& type);

// The enumerator name ("PowerUp_Frenzy"), or the number for a value outside the list.
std::string MedalTypeName(MedalType type);
