#pragma once

#include <cstdint>

// One section's step of the difficulty curve, in the order of play.
struct SegmentDifficultRow {
    int32_t Time = 0;  // carried by the table, never used
    int32_t Difficult = 0;
    int32_t Speed = 0;   // run-speed offset; made relative to the first row once loaded
    int32_t Cage = 0;    // 1: the section may hold a rescue cage
    int32_t Portal = 0;  // 1: a surprise segment and a portal segment follow
};
