#pragma once

#include <cstdint>
#include <vector>

// One experience level: from DeadAmount tries on, the run's segment types come from one of the type groups
// ValidSegmentType names (1-based).
struct UserExpDeadRow {
    int32_t DeadAmount = 0;
    std::vector<int32_t> ValidSegmentType;
};
