#pragma once

#include <cstdint>
#include <string>
#include <utility>

// One day's reward of the daily-reward cycle.
class DailyRewardRow {
public:
    DailyRewardRow(std::string type, std::string additionalInfo, int32_t amount)
        : type(std::move(type)), additionalInfo(std::move(additionalInfo)), amount(amount) {}

    const std::string& Type() const { return type; }
    // The booster key for a "Booster" reward, the hero id for a "Character" one.
    const std::string& AdditionalInfo() const { return additionalInfo; }
    int32_t Amount() const { return amount; }

private:
    std::string type;  // "Medal", "Booster" or "Character"
    std::string additionalInfo;
    int32_t amount;
};
