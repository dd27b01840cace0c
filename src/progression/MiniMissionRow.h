#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "progression/RecordElement.h"

class CountingMission;

// One mission of the mission table: grow counter Id by Amount to earn Reward.
struct MiniMissionRow {
    MiniMissionRow(RecordElement id, int32_t no, std::string descriptionId, int32_t amount, int32_t reward,
                   std::string iconString)
        : Id(id), No(no), Amount(amount), DescriptionID(std::move(descriptionId)), Reward(reward),
          IconString(std::move(iconString)) {}

    // A fresh mission of this row, counting from now: its "No" is the mission's serial.
    std::shared_ptr<CountingMission> ConstructMission() const;

    RecordElement Id;
    int32_t No;
    int32_t Amount;
    std::string DescriptionID;  // the text key of the mission's description: the table's whole "ID"
    int32_t Reward;
    std::string IconString;
};
