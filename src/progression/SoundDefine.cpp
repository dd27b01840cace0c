/*
 * Turns sound ids into readable names for logging, and JSON into sound entries and environment
 * types. Each NameOf overload passes the table of its own enumeration to Named, which uses the
 * id's number as the index. ParseEnvironmentType goes the other way through the same environment
 * table, so printing and reading agree. The tables repeat the order of the enumerations in the
 * header, and the two have to be changed together.
 */
#include "progression/SoundDefine.h"

#include <array>
#include <nlohmann/json.hpp>

namespace {

// An id outside its table comes back as its number: a UI value of 40 gives "40". Both bounds are
// tested, since a cast can put a negative number into an enumeration.
template <std::size_t N, class E>
std::string Named(const std::array<const char*, N>& names, E id) {
    const auto index = static_cast<long>(id);
    if (index >= 0 && static_cast<std::size_t>(index) < N) return names[static_cast<std::size_t>(index)];
    return std::to_string(index);
}

// The position is the id, so a new name goes where its number says. Raising the size without
// adding the name would leave a null pointer at the end, which cannot become a std::string.
constexpr std::array<const char*, 26> UI_NAMES = {
    "CLICK_BUTTON", "PAUSE", "UNPAUSE", "START_AP", "END_AP", "COUNTDOWN", "POWERBAR_READY",
    "POWERUP_HELICOPTER", "BUY_ITEM", "CLAIM", "OBJECTIVE_COMPLETE_IN", "OBJECTIVE_COMPLETE_OUT",
    "COUNTDOWN_UNPAUSE", "POPUP", "OBJECTIVE_START_AP", "BACK", "CONFIRM", "RESCUE_BANNER", "RESCUE_LIGHT",
    "NONE", "NEW_RECORD_IN", "NEW_RECORD_OUT", "DEBRIEF", "TUTORIAL_CHECKMARK", "GOO", "ERROR"};

constexpr std::array<const char*, 26> SCENENODE_NAMES = {
    "COLLECTED_MEDAL", "COLLECTED_BIG_MEDAL", "COLLECTED_MAGNET", "COLLECTED_SHIELD", "COLLECTED_MEGACASH",
    "EXPLOSION", "EXPLOSION_SLAM", "BOULDER_SMALL_FALL", "BOULDER_SMALL_SCROLL", "OBSTACLE_FLYING",
    "CRATE_EXPLODE", "SANDBAG_EXPLODE", "SKULL_EXPLODE", "TREESTUMP_EXPLODE", "NONE", "COLLECTED_AIRSTRIKE",
    "AIRSTRIKE_FALLING", "UFO_START", "UFO_LOOP", "UFO_END", "BOULDER_BIG_FALL", "BOULDER_BIG_SCROLL_WATER",
    "COLLECTED_FRENZY", "FIREWORK", "BOULDER_BIG_SCROLL", "HIT_LASER"};

constexpr std::array<const char*, 14> CHARACTER_NAMES = {
    "FOOTSTEP", "SHOOT", "WEAPON_HIT_OBSTACLE", "JUMP", "DOUBLE_JUMP", "LANDING", "DIE",
    "REVIVE", "DASH", "SLAM", "BE_RESCUED", "LAUGH", "ANGRY", "SUPRISE"};

constexpr std::array<const char*, 12> CHARACTER_SHARED_NAMES = {
    "ENTER_POTAL", "IMPACT_HIT_OBSTACLE", "SHIELD_HIT_OBSTACLE", "SHIELD_HIT_ENEMY", "DOWN_ATTACK_WHOOSE",
    "DOWN_ATTACK_LAND", "DOWN_ATTACK_SMALL", "MC_RESCUE", "MC_FALL_WATER", "ENTER_PORTAL_TRANSITION",
    "IMPACT_HIT_LASER", "IMPACT_HIT_SPIKE"};

constexpr std::array<const char*, 6> ENEMY_NAMES = {"DIE", "BIG_ENEMY_DIE", "FAT_ENEMY_DIE", "HOP_ENEMY_DIE",
                                                    "UFO_ENEMY_DIE", "UFO_ENEMY_LOOP"};

constexpr std::array<const char*, 3> ENVIRONMENT_NAMES = {"CRATE_EXPLODE", "SPECIAL_CRATE_EXPLODE", "FALL_HOLE"};

constexpr std::array<const char*, 4> ENVIRONMENT_TYPE_NAMES = {"NONE", "DESERT", "JUNGLE", "SPACESHIP"};

}  // namespace

// Anything but an object gives the defaults, because value() throws on other kinds of JSON. It
// also throws when a member is there with the wrong type, such as a number for "name".
SoundDefine::SoundInfo SoundDefine::SoundInfo::FromJson(const nlohmann::json& json) {
    SoundInfo info;
    if (!json.is_object()) return info;
    info.name = json.value("name", std::string());
    info.loop = json.value("loop", false);
    info.pitch = json.value("pitch", false);
    return info;
}

std::string SoundDefine::NameOf(UI id) { return Named(UI_NAMES, id); }
std::string SoundDefine::NameOf(SCENENODE id) { return Named(SCENENODE_NAMES, id); }
std::string SoundDefine::NameOf(CHARACTER id) { return Named(CHARACTER_NAMES, id); }
std::string SoundDefine::NameOf(CHARACTER_SHARED id) { return Named(CHARACTER_SHARED_NAMES, id); }
std::string SoundDefine::NameOf(ENEMY id) { return Named(ENEMY_NAMES, id); }
std::string SoundDefine::NameOf(ENVIRONMENT id) { return Named(ENVIRONMENT_NAMES, id); }
std::string SoundDefine::NameOf(ENVIRONMENT_TYPE id) { return Named(ENVIRONMENT_TYPE_NAMES, id); }

// Writes type only on success, so the caller's default survives a failure. The number 2 and the
// text "JUNGLE" both give JUNGLE; 4, 2.0 and "jungle" give false.
bool SoundDefine::ParseEnvironmentType(const nlohmann::json& value, ENVIRONMENT_TYPE& type) {
    if (value.is_number_integer()) {
        const int number = value.get<int>();
        if (number < 0 || number >= static_cast<int>(ENVIRONMENT_TYPE_NAMES.size())) return false;
        type = static_cast<ENVIRONMENT_TYPE>(number);
        return true;
    }
    if (!value.is_string()) return false;
    const std::string text = value.get<std::string>();
    for (std::size_t i = 0; i < ENVIRONMENT_TYPE_NAMES.size(); ++i) {
        if (text == ENVIRONMENT_TYPE_NAMES[i]) {
            type = static_cast<ENVIRONMENT_TYPE>(i);
            return true;
        }
    }
    return false;
}
