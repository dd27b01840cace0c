#pragma once

#include <cstdint>
#include <string>

// One section the endless generator may lay, with the level, type and pattern it is chosen by and the range of
// the player's tries (both ends included) for which it is offered.
struct Segment {
    std::string Name;
    int32_t Difficult = 0;
    int32_t Type = 0;
    int32_t Pattern = 0;
    int32_t UserDeadRequireMin = 0;
    int32_t UserDeadRequireMax = 0;
};
