#pragma once

#include <cstdint>
#include <string_view>

// The lifetime counters, in save order: the "RunRecord" save value lists them by these indexes, so new counters
// only ever go at the end.
enum class RecordElement : int32_t {
    NONE = -1,
    MEDAL = 0,
    TIME,
    DISTANCE,
    DISTANCE_JUNGLE,
    DISTANCE_DESERT,
    DISTANCE_SPACE_SHIP,
    DISTANCE_STREAK,
    DISTANCE_BEST,
    CHANGE_ENVIROMENT,
    RUN_IN_JUNGLE,
    RUN_IN_DESERT,
    RUN_IN_SPACE_SHIP,
    GET_POWER_UP,
    GET_AIRSTRIKE,
    GET_FRENZY,
    USE_BOOSTER,
    USE_DOUBLE_MEDAL,
    USE_HELICOPTER,
    RESCUE_CHARACTER,
    REVIVE,
    DIE,
    FRENZY,
    DASH,
    DOUBLE_JUMP,
    SWIPE_DOWN,
    DASH_IN_FRENZY,
    OBSTACLE_DESTROY,
    ENEMY_KILL,
    ENEMY_KILL_BY_DASH,
    DESTROY_BARREL,
    JUMP_SPIKE_WALL,
    AVOID_ROCKET,
    AVOID_ROLLING_SPIKE,
    NUM_RUN_BEFORE_CAGE,
    STAGE,
    TRY_AGAIN_TIME,
    MINIMISSION_COMPLETED,
    CHARACTER_UNLOCK,
    NUM_ELEMENT,
};

// The counter named by its enumerator name in any letter case ("enemy_kill"). False for any other text, and for
// the two markers NONE and NUM_ELEMENT, which name no counter; element is then left alone.
bool TryParseRecordElement(std::string_view name, RecordElement& element);

// The enumerator name of a counter ("ENEMY_KILL"), the part after the prefix of the texts keyed by counter
// (titles, descriptions, analytics criteria); "NONE" for anything that is not a counter.
std::string_view RecordElementName(RecordElement element);
