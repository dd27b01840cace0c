#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "progression/MiniMissionDone.h"
#include "progression/MiniMissionRow.h"

class CountingMission;

// The mission table and which of its rows each slot holds. The slots walk through the table together, one row
// after another, whichever slot is freed; once every row has been handed out, a freed slot draws one of the last
// rows that no slot holds. The rows held live in the save model (GameSave::DoneMission), so they survive a
// launch.
class MiniMissionData {
public:
    // How many of the last rows the draw chooses from once the table has been used up.
    static constexpr int32_t RANDOM_MISSION_WHEN_ALL_FINISH = 8;

    // Reads the table. A saved row that is not in it (the table shrank, or the save was damaged) puts its slot
    // back on the slot's first-launch row, or on row 0 when the table is shorter than that.
    MiniMissionData();

    // A fresh mission of the row the slot holds; none when the table is empty.
    std::shared_ptr<CountingMission> GetMissionAt(int32_t slot) const;
    // Gives the slot the row after serial (the largest serial the slots have held), or a drawn row once the
    // table has been used up.
    void FinishMission(int32_t slot, int32_t serial);
    // One of the last rows that no slot holds. The refilled slot still holds its old row while this runs, so the
    // same mission never comes back at once. When every row of the window is held (a table of three rows or
    // fewer) the draw gives up and answers fallback.
    int32_t GetNextSerialWhenAllFinish(int32_t fallback) const;
    bool IsDuplicate(int32_t position) const;
    // From a random start, wrapping round, the first row whose counter no current mission follows; none when
    // every counter is in use.
    static const MiniMissionRow* GetARandomMission(const std::vector<std::shared_ptr<CountingMission>>& current,
                                                   const std::vector<MiniMissionRow>& rows);

    const std::vector<MiniMissionRow>& Rows() const { return dataPool; }
    int32_t RowCount() const { return static_cast<int32_t>(dataPool.size()); }
    // Whether construction had to put the slot back on another row: its saved completion belongs to the row it
    // held, not to this one.
    bool WasRepaired(int32_t slot) const;

private:
    static MiniMissionDone& Done();

    std::vector<MiniMissionRow> dataPool;
    std::array<bool, MiniMissionDone::LENGTH> repaired{};
};
