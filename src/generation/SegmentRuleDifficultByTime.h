#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "generation/SegmentDifficultRow.h"
#include "generation/UserExpDeadRow.h"

// The endless difficulty curve: the experience rows, and the difficulty rows of the experience in use.
class SegmentRuleDifficultByTime {
public:
    explicit SegmentRuleDifficultByTime(std::vector<UserExpDeadRow> experience) : userExpByDead(std::move(experience)) {}

    const std::vector<UserExpDeadRow>& UserExpByDead() const { return userExpByDead; }
    const std::vector<SegmentDifficultRow>& Rows() const { return rows; }
    int32_t GetCurrentUserExp() const { return curIndexUserExp; }

private:
    std::vector<SegmentDifficultRow> rows;
    int32_t index = 0;
    int32_t curIndexUserExp = -1;  // no experience row chosen yet
    std::vector<UserExpDeadRow> userExpByDead;
};
