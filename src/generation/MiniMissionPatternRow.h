#pragma once

#include <cstdint>
#include <string_view>

// How many easy, medium and hard missions a pattern hands out from a point in time.
struct MiniMissionPatternRow {
    // pattern is a comma-separated list of difficulties: "Easy" and "Medium" count as such, anything else
    // (including an empty entry) as hard.
    MiniMissionPatternRow(int32_t time, std::string_view pattern);

    int32_t Time = 0;
    int32_t EasyCount = 0;
    int32_t MediumCount = 0;
    int32_t HardCount = 0;
};
