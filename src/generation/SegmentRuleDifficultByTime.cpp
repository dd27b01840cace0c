/*
 * Picks a difficulty table from the number of tries and hands out its rows one section at a time.
 * Reset chooses the experience row, reloads the table when that choice changes and makes the
 * speeds relative. Next then moves index along rows, while GetCurDifficult looks at the same place
 * without moving.
 */
#include "generation/SegmentRuleDifficultByTime.h"

#include <string>
#include <utility>

#include "engine/platform/Log.h"
#include "generation/GrombleDatabase.h"
#include "progression/RecordElement.h"
#include "progression/RunRecord.h"

SegmentRuleDifficultByTime::SegmentRuleDifficultByTime(std::vector<UserExpDeadRow> experience)
    : userExpByDead(std::move(experience)) {
    Reset();
}

void SegmentRuleDifficultByTime::Reset() {
    index = 0;
    const int32_t tries = RunRecord::Instance().Get(RecordElement::TRY_AGAIN_TIME);
    // The rows rise with the tries: the last one reached is the player's experience.
    int32_t chosen = 0;
    // Searching from the end finds the highest threshold reached. With DeadAmount 0, 3, 10 and 5
    // tries, row 1 is chosen; if none is reached, row 0 stands.
    for (int32_t i = static_cast<int32_t>(userExpByDead.size()) - 1; i >= 0; --i) {
        if (tries >= userExpByDead[static_cast<std::size_t>(i)].DeadAmount) {
            chosen = i;
            break;
        }
    }
    engine::Log::Info("Choose User Experience Index : " + std::to_string(chosen));
    // The same experience keeps its rows, which are relative already.
    if (chosen == curIndexUserExp) return;
    curIndexUserExp = chosen;
    QueryNewExperience(chosen);
    // The curve's speeds are steps above the hero's own speed, which its first section runs at.
    if (rows.empty()) return;
    // Taken out before the loop, which turns the first row's own speed into 0: speeds 6, 7, 9
    // become 0, 1, 3.
    const int32_t first = rows.front().Speed;
    for (SegmentDifficultRow& row : rows) row.Speed -= first;
}

const SegmentDifficultRow* SegmentRuleDifficultByTime::Next() {
    if (rows.empty()) return nullptr;
    const SegmentDifficultRow* row = &rows[static_cast<std::size_t>(index)];
    ++index;
    // Three rows give index 0, 1, 2, 2 and so on. The returned pointer leads into rows and holds
    // only until that table is replaced.
    if (index >= static_cast<int32_t>(rows.size())) index = static_cast<int32_t>(rows.size()) - 1;
    return row;
}

void SegmentRuleDifficultByTime::QueryNewExperience(int32_t experience) {
    const GrombleDatabase* database = GrombleDatabase::Instance();
    rows = database != nullptr ? database->QueryDifficultyByTime(experience) : std::vector<SegmentDifficultRow>{};
}

const SegmentDifficultRow* SegmentRuleDifficultByTime::GetCurDifficult() const {
    if (index < 0 || index >= static_cast<int32_t>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(index)];
}

std::vector<int32_t> SegmentRuleDifficultByTime::GetValidSegmentType() const {
    if (curIndexUserExp < 0 || curIndexUserExp >= static_cast<int32_t>(userExpByDead.size())) return {0};
    return userExpByDead[static_cast<std::size_t>(curIndexUserExp)].ValidSegmentType;
}
