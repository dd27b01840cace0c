#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The type groups of the endless generator: one group is picked per run and its segment types are walked in turn,
// so that a run alternates its kinds of challenge in the group's rhythm.
class SegmentTypeSelector {
public:
    explicit SegmentTypeSelector(std::vector<std::vector<int32_t>> groups) : data(std::move(groups)) {}

    // The run's group: one of the allowed 1-based group numbers drawn at random, clamped to the groups there
    // are (so a table naming a group that does not exist still plays its last one), from its first type.
    void PickFrom(const std::vector<int32_t>& allowed);
    // Any group, at random, from its first type.
    void PickOne();
    // The type to lay now; none when there is no group or the group is empty.
    std::optional<int32_t> GetCurrentType() const;
    // On to the group's next type, back to its first after the last.
    void GoNextType();
    // The type to lay now, then on to the next.
    std::optional<int32_t> NextType();

    const std::vector<std::vector<int32_t>>& Groups() const { return data; }
    int32_t GetChoose() const { return choose; }
    int32_t GetIndex() const { return index; }

private:
    const std::vector<int32_t>* Group() const;

    std::vector<std::vector<int32_t>> data;
    int32_t choose = 0;
    int32_t index = 0;
};
