/*
 * Holds one chosen type group and a place in it. PickFrom or PickOne sets both, and NextType reads
 * the current type before stepping on. Reads go through Group, which turns a bad choice or an
 * empty group into null, so callers get no type instead of a bad index.
 */
#include "generation/SegmentTypeSelector.h"

#include <algorithm>

#include "engine/platform/Random.h"

void SegmentTypeSelector::PickFrom(const std::vector<int32_t>& allowed) {
    index = 0;
    const int32_t last = static_cast<int32_t>(data.size()) - 1;
    if (allowed.empty() || last < 0) {
        choose = 0;
        return;
    }
    const int32_t drawn = allowed[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(allowed.size())))];
    // Group numbers start at 1 and choose at 0. With three groups, 2 gives index 1, 5 is held to
    // 2, and 0 is held to the first group.
    choose = std::clamp(drawn - 1, 0, last);
}

void SegmentTypeSelector::PickOne() {
    choose = engine::Random::Range(0, static_cast<int>(data.size()));
    index = 0;
}

const std::vector<int32_t>* SegmentTypeSelector::Group() const {
    if (choose < 0 || choose >= static_cast<int32_t>(data.size())) return nullptr;
    const std::vector<int32_t>& group = data[static_cast<std::size_t>(choose)];
    return group.empty() ? nullptr : &group;
}

std::optional<int32_t> SegmentTypeSelector::GetCurrentType() const {
    const std::vector<int32_t>* group = Group();
    if (group == nullptr || index < 0 || index >= static_cast<int32_t>(group->size())) return std::nullopt;
    return (*group)[static_cast<std::size_t>(index)];
}

void SegmentTypeSelector::GoNextType() {
    const std::vector<int32_t>* group = Group();
    ++index;
    // A group of three walks 0, 1, 2, 0; without a group the index stays at 0.
    if (group == nullptr || index >= static_cast<int32_t>(group->size())) index = 0;
}

std::optional<int32_t> SegmentTypeSelector::NextType() {
    const std::optional<int32_t> type = GetCurrentType();
    GoNextType();
    return type;
}
