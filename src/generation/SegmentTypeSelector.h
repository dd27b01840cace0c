#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The type groups of the endless generator: one group is picked per run and its segment types are walked in turn.
class SegmentTypeSelector {
public:
    explicit SegmentTypeSelector(std::vector<std::vector<int32_t>> groups) : data(std::move(groups)) {}

    const std::vector<std::vector<int32_t>>& Groups() const { return data; }

private:
    std::vector<std::vector<int32_t>> data;
    int32_t choose = 0;
    int32_t index = 0;
};
