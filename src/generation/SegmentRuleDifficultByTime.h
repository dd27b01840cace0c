#pragma once

#include <cstdint>
#include <vector>

#include "generation/SegmentDifficultRow.h"
#include "generation/UserExpDeadRow.h"

// The endless difficulty curve: the experience rows, and the difficulty rows of the experience in use, one per
// ordinary section in the order of play. The player's tries choose the experience row, so a player who keeps
// dying meets a gentler or a different curve than one on a first try.
class SegmentRuleDifficultByTime {
public:
    // Chooses the experience row for the tries at once.
    explicit SegmentRuleDifficultByTime(std::vector<UserExpDeadRow> experience);

    // Back to the curve's first row; the experience row is chosen again from the tries, and its table read only
    // when it changed.
    void Reset();
    // This section's row, then on to the next; the last row repeats for the rest of the run. Null when the curve
    // has no row at all.
    const SegmentDifficultRow* Next();
    // Reads the difficulty rows of experience row index as stored (not yet relative).
    void QueryNewExperience(int32_t index);
    // The row the next section takes; null when the curve has no row there.
    const SegmentDifficultRow* GetCurDifficult() const;
    // The experience row in use; -1 before the first choice.
    int32_t GetCurrentUserExp() const { return curIndexUserExp; }
    // The 1-based type groups the experience row allows; one 0 when no row is in use.
    std::vector<int32_t> GetValidSegmentType() const;

    const std::vector<UserExpDeadRow>& UserExpByDead() const { return userExpByDead; }
    const std::vector<SegmentDifficultRow>& Rows() const { return rows; }
    int32_t GetIndex() const { return index; }

private:
    std::vector<SegmentDifficultRow> rows;
    int32_t index = 0;
    int32_t curIndexUserExp = -1;  // no experience row chosen yet
    std::vector<UserExpDeadRow> userExpByDead;
};
