/*
 * Decides which table row each mission slot holds and builds missions from those rows. The
 * constructor reads the table and mends saved rows that fall outside it, so the later lookups work
 * on valid positions. Finishing a mission moves its slot to the next row, or to a drawn one once
 * the table is used up. The positions themselves live in the save model, so a change here reaches
 * the disk only when the caller saves.
 */
#include "progression/MiniMissionData.h"

#include <algorithm>

#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "generation/GrombleDatabase.h"
#include "progression/CountingMission.h"
#include "progression/GameSave.h"

namespace {

std::string Number(int32_t value) { return engine::Invariant::FormatInt(value); }

}  // namespace

// The model is reached afresh each time rather than held, so a model made again (a reload, a test) is the one
// written to.
MiniMissionDone& MiniMissionData::Done() { return GameSave::Instance().DoneMission(); }

MiniMissionData::MiniMissionData() {
    if (const GrombleDatabase* database = GrombleDatabase::Instance()) database->QueryMiniMissionData(dataPool);
    const int32_t rows = RowCount();
    if (rows == 0) {
        engine::Log::Error("[MiniMissionData] The mission table has no rows; no mission can be given");
        return;
    }
    MiniMissionDone& done = Done();
    for (int32_t slot = 0; slot < done.GetLength(); ++slot) {
        const int32_t position = done.GetIDAt(slot);
        if (position >= 0 && position < rows) continue;
        // With a table of two rows, slot 1 holding row 5 goes back to row 1, but slot 2 goes to
        // row 0, since row 2 doesn't exist.
        const int32_t reset = slot < rows ? slot : 0;
        engine::Log::Warning("[MiniMissionData] Mission slot " + Number(slot) + " held row " + Number(position) +
                             " of a table of " + Number(rows) + "; it starts again at row " + Number(reset));
        done.FinishMission(slot, reset);
        repaired[static_cast<size_t>(slot)] = true;
    }
}

bool MiniMissionData::WasRepaired(int32_t slot) const {
    return slot >= 0 && slot < MiniMissionDone::LENGTH && repaired[static_cast<size_t>(slot)];
}

std::shared_ptr<CountingMission> MiniMissionData::GetMissionAt(int32_t slot) const {
    // A slot that doesn't exist gives -1 here, so the range test below covers it as well.
    const int32_t position = Done().GetIDAt(slot);
    if (position < 0 || position >= RowCount()) return nullptr;
    return dataPool[static_cast<size_t>(position)].ConstructMission();
}

void MiniMissionData::FinishMission(int32_t slot, int32_t serial) {
    if (dataPool.empty()) return;
    GameSave& save = GameSave::Instance();
    int32_t next;
    if (save.IsDoneAllMission()) {
        next = GetNextSerialWhenAllFinish(Done().GetIDAt(slot));
    } else if (serial < RowCount() - 1) {
        // The serial is used as a row position: in a table of 40 rows, 6 leads to row 7, while 39
        // has no successor, so the flag is set and the draw begins.
        next = serial + 1;
    } else {
        save.SetIsDoneAllMission(true);
        next = GetNextSerialWhenAllFinish(Done().GetIDAt(slot));
    }
    Done().FinishMission(slot, next);
}

int32_t MiniMissionData::GetNextSerialWhenAllFinish(int32_t fallback) const {
    const int32_t rows = RowCount();
    // With 40 rows the window is 32 to 39; with five rows it is the whole table, since the start
    // can't go below 0. The table must not be empty here, which FinishMission checks first.
    const int32_t first = std::max(0, rows - RANDOM_MISSION_WHEN_ALL_FINISH);
    int32_t candidate = engine::Random::Range(first, rows);
    // Each row of the window is looked at once: with every one held there is no free row to find.
    for (int32_t tried = 0; tried < rows - first; ++tried) {
        if (!IsDuplicate(candidate)) return candidate;
        // Past the last row the search goes on at the front of the window, so 39 is followed by
        // 32.
        candidate = candidate + 1 > rows - 1 ? first : candidate + 1;
    }
    engine::Log::Warning("[MiniMissionData] Every one of the last " + Number(rows - first) +
                         " missions is held by a slot; the slot keeps its row " + Number(fallback));
    return fallback;
}

bool MiniMissionData::IsDuplicate(int32_t position) const {
    const MiniMissionDone& done = Done();
    for (int32_t slot = 0; slot < done.GetLength(); ++slot) {
        if (done.GetIDAt(slot) == position) return true;
    }
    return false;
}

const MiniMissionRow* MiniMissionData::GetARandomMission(const std::vector<std::shared_ptr<CountingMission>>& current,
                                                         const std::vector<MiniMissionRow>& rows) {
    if (rows.empty()) return nullptr;
    const int32_t count = static_cast<int32_t>(rows.size());
    const int32_t start = engine::Random::Range(0, count);
    for (int32_t step = 0; step < count; ++step) {
        // With five rows and a start of 3 the order is 3, 4, 0, 1, 2.
        const MiniMissionRow& row = rows[static_cast<size_t>((start + step) % count)];
        const bool inUse = std::any_of(current.begin(), current.end(), [&](const std::shared_ptr<CountingMission>& m) {
            return m && m->Id() == row.Id;
        });
        // The pointer leads into the caller's vector and lasts only as long as that vector is left
        // unchanged.
        if (!inUse) return &row;
    }
    return nullptr;
}
