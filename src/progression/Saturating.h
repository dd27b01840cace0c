#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Balances and counters are summed in 64 bits and pinned to the 32-bit range, so a huge reward or a lifetime of
// play can never wrap a value round to a negative one.
inline int32_t SaturatingAdd(int32_t value, int64_t amount) {
    const int64_t sum = static_cast<int64_t>(value) + amount;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
