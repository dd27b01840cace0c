#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "progression/RecordElement.h"

// One achievement: four stages of rising targets on one lifetime counter, each paying its medals when claimed.
class AchievementRow {
public:
    static constexpr int32_t NUM_STAGE = 4;
    static constexpr std::string_view TITLE_PREFIX = "AT_";
    static constexpr std::string_view DESCRIPTION_PREFIX = "AD_";

    AchievementRow() = default;
    // A list of targets or rewards shorter than four is logged and read as four zeros.
    AchievementRow(RecordElement id, std::string icon, const std::vector<int32_t>& amounts,
                   const std::vector<int32_t>& rewards);

    RecordElement Id() const { return id; }
    const std::string& Icon() const { return IconString; }
    const std::array<int32_t, NUM_STAGE>& Amounts() const { return amount; }
    const std::array<int32_t, NUM_STAGE>& Rewards() const { return reward; }
    int32_t Stage() const { return stage; }
    bool IsCompleted() const { return isCompleted; }
    bool IsFullCompleted() const { return isFullCompleted; }

    std::string Title;
    std::string Description;
    std::string IconString;

private:
    RecordElement id = RecordElement::NONE;
    std::array<int32_t, NUM_STAGE> amount{};
    std::array<int32_t, NUM_STAGE> reward{};
    int32_t stage = 0;
    bool isCompleted = false;
    bool isFullCompleted = false;
};
