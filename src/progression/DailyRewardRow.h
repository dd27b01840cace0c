#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "progression/GameSettingMgr.h"

// One day's reward of the daily-reward cycle.
class DailyRewardRow {
public:
    static constexpr const char* TYPE_MEDAL = "Medal";
    static constexpr const char* TYPE_BOOSTER = "Booster";
    static constexpr const char* TYPE_CHARACTER = "Character";
    static constexpr const char* HELICOPTER_BOOSTER = "UI_HELICOPTER_BOOSTER";
    static constexpr const char* DOUBLE_MEDAL_BOOSTER = "UI_DOUBLE_MEDAL_BOOSTER";

    DailyRewardRow(std::string type, std::string additionalInfo, int32_t amount)
        : type(std::move(type)), additionalInfo(std::move(additionalInfo)), amount(amount) {}
    explicit DailyRewardRow(const GameSettingMgr::DailyRewardInfo& info)
        : DailyRewardRow(info.type, info.additionalInfo, info.amount) {}

    const std::string& Type() const { return type; }
    // The booster key for a "Booster" reward, the hero id for a "Character" one.
    const std::string& AdditionalInfo() const { return additionalInfo; }
    int32_t Amount() const { return amount; }

    // Hands the reward to the player, with its sound and its income event; the caller saves. A type or booster
    // key the game does not know grants nothing.
    void GiveReward() const;

private:
    std::string type;  // "Medal", "Booster" or "Character"
    std::string additionalInfo;
    int32_t amount;
};
