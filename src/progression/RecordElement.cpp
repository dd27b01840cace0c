/*
 * Converts between counters and their text names through one array kept in enum order. Parsing
 * turns the position of the matching name into the enum value, and the reverse lookup uses the
 * value as an index after a range check.
 */
#include "progression/RecordElement.h"

#include <algorithm>
#include <cctype>

namespace {

// Indexed by the counter's value.
constexpr std::string_view NAMES[] = {
    "MEDAL",           "TIME",
    "DISTANCE",        "DISTANCE_JUNGLE",
    "DISTANCE_DESERT", "DISTANCE_SPACE_SHIP",
    "DISTANCE_STREAK", "DISTANCE_BEST",
    "CHANGE_ENVIROMENT", "RUN_IN_JUNGLE",
    "RUN_IN_DESERT",   "RUN_IN_SPACE_SHIP",
    "GET_POWER_UP",    "GET_AIRSTRIKE",
    "GET_FRENZY",      "USE_BOOSTER",
    "USE_DOUBLE_MEDAL", "USE_HELICOPTER",
    "RESCUE_CHARACTER", "REVIVE",
    "DIE",             "FRENZY",
    "DASH",            "DOUBLE_JUMP",
    "SWIPE_DOWN",      "DASH_IN_FRENZY",
    "OBSTACLE_DESTROY", "ENEMY_KILL",
    "ENEMY_KILL_BY_DASH", "DESTROY_BARREL",
    "JUMP_SPIKE_WALL", "AVOID_ROCKET",
    "AVOID_ROLLING_SPIKE", "NUM_RUN_BEFORE_CAGE",
    "STAGE",           "TRY_AGAIN_TIME",
    "MINIMISSION_COMPLETED", "CHARACTER_UNLOCK",
};
// Stops the build when a counter is added without a name. Only the number of entries is compared,
// so swapped names would still compile.
static_assert(std::size(NAMES) == static_cast<size_t>(RecordElement::NUM_ELEMENT));

}  // namespace

bool TryParseRecordElement(std::string_view name, RecordElement& element) {
    const auto same = [name](std::string_view known) {
        // Texts of different length are never equal, so "DIST" does not match "DISTANCE". The
        // unsigned parameters matter because toupper is undefined for negative values other than
        // EOF.
        return std::ranges::equal(name, known, [](unsigned char x, unsigned char y) {
            return std::toupper(x) == std::toupper(y);
        });
    };
    const auto found = std::ranges::find_if(NAMES, same);
    if (found == std::end(NAMES)) return false;
    element = static_cast<RecordElement>(found - std::begin(NAMES));
    return true;
}

std::string_view RecordElementName(RecordElement element) {
    const auto index = static_cast<int32_t>(element);
    if (index < 0 || index >= static_cast<int32_t>(RecordElement::NUM_ELEMENT)) return "NONE";
    return NAMES[index];
}
