#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/Singleton.h"

// The fixed game settings of the settings table: starting medals, revive and booster prices, the hero's full
// dash energy. The remote campaign settings and store prices that override them come with the campaign
// service; until they arrive every switch reads off.
class GameSettingMgr : public Singleton<GameSettingMgr> {
public:
    static constexpr const char* SETTING_INIT_MEDAL = "INITIAL_MEDAL";
    static constexpr const char* SETTING_REVIVE_MEDAL_COST = "REVIVE_MEDAL_COST";
    static constexpr const char* SETTING_ROCKET_BOOSTER_COST = "ROCKET_BOOSTER_COST";
    static constexpr const char* SETTING_DOUBLE_BOOSTER_COST = "DOUBLE_MEDAL_BOOSTER_COST";
    static constexpr const char* SETTING_MAX_DASH_VALUE = "MAX_DASH_VALUE";

    // Registers for the remote campaign settings.
    void Init() {}
    // Reads the settings table: a missing key gives its default, a value that is no integer gives 0.
    void Load();

    int32_t GetInitialMedal() const { return initialMedal; }
    int32_t GetReviveCost() const { return reviveMedalCost; }
    // The price of a revive; reviveNumber counts the revives of the run from 0.
    int32_t GetReviveCost(int32_t reviveNumber) const {
        (void)reviveNumber;
        return reviveMedalCost;
    }
    int32_t GetRocketBoosterCost() const { return rocketBoosterCost; }
    int32_t GetDoubleBoosterCost() const { return doubleBoosterCost; }
    int32_t MaxDashValue() const { return maxDashValue; }

    bool IsDisabledAds() const { return false; }
    bool IsDisabledRateGame() const { return false; }
    void ResetReviveCount() { countAdsPerRevive = 0; }
    // Video revives of the run in play; without a campaign nothing limits them.
    void IncreaseAdsPerRevive() { ++countAdsPerRevive; }
    bool IsDisabledAdOnReviveRun() const { return false; }
    int32_t CountAdsPerRevive() const { return countAdsPerRevive; }

    static int32_t GetParseIntValue(const std::map<std::string, std::string>& settings, const std::string& key,
                                    int32_t defaultValue);

private:
    friend class Singleton<GameSettingMgr>;
    GameSettingMgr() = default;

    int32_t initialMedal = 0;
    int32_t reviveMedalCost = 1000;
    int32_t rocketBoosterCost = 100;
    int32_t doubleBoosterCost = 100;
    int32_t maxDashValue = 100;
    int32_t countAdsPerRevive = 0;
};
