/*
 * Holds the three slots' row positions and turns them into save text and back. It checks slots but
 * not the upper end of a position, because the table's size isn't known here.
 */
#include "progression/MiniMissionDone.h"

#include "engine/platform/Invariant.h"
#include "progression/SaveMgr.h"

MiniMissionDone::MiniMissionDone() : doneMission{0, 1, 2} {}

// The first-launch rows are set before parsing, so "7:-4" gives rows 7, 0 and 2: the negative
// piece becomes 0 and the third slot keeps its default.
MiniMissionDone::MiniMissionDone(std::string_view saveValue) : MiniMissionDone() {
    if (saveValue.empty()) return;
    const std::vector<std::string> pieces = SaveMgr::SplitList(saveValue, ':');
    for (int32_t slot = 0; slot < LENGTH && slot < static_cast<int32_t>(pieces.size()); ++slot) {
        const std::optional<int> position = engine::Invariant::ParseInt(pieces[slot]);
        doneMission[slot] = position && *position >= 0 ? *position : 0;
    }
}

void MiniMissionDone::FinishMission(int32_t slot, int32_t position) {
    if (slot >= 0 && slot < LENGTH) doneMission[slot] = position;
}

int32_t MiniMissionDone::GetIDAt(int32_t slot) const { return slot >= 0 && slot < LENGTH ? doneMission[slot] : -1; }

std::string MiniMissionDone::GetSaveString() const {
    std::string text;
    for (int32_t slot = 0; slot < LENGTH; ++slot) {
        if (slot > 0) text += ':';
        text += engine::Invariant::FormatInt(doneMission[slot]);
    }
    return text;
}
