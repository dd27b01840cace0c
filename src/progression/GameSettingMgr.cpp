#include "progression/GameSettingMgr.h"

#include "engine/platform/Invariant.h"
#include "generation/GrombleDatabase.h"

void GameSettingMgr::Load() {
    std::map<std::string, std::string> settings;
    if (const GrombleDatabase* database = GrombleDatabase::Instance()) database->QueryGameSettings(settings);
    initialMedal = GetParseIntValue(settings, SETTING_INIT_MEDAL, 0);
    reviveMedalCost = GetParseIntValue(settings, SETTING_REVIVE_MEDAL_COST, 1000);
    rocketBoosterCost = GetParseIntValue(settings, SETTING_ROCKET_BOOSTER_COST, 100);
    doubleBoosterCost = GetParseIntValue(settings, SETTING_DOUBLE_BOOSTER_COST, 100);
    maxDashValue = GetParseIntValue(settings, SETTING_MAX_DASH_VALUE, 100);
}

int32_t GameSettingMgr::GetParseIntValue(const std::map<std::string, std::string>& settings, const std::string& key,
                                         int32_t defaultValue) {
    const auto found = settings.find(key);
    if (found == settings.end()) return defaultValue;
    return engine::Invariant::ParseInt(found->second).value_or(0);
}
