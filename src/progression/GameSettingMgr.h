#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"

// The game's prices and switches. The fixed values come from the settings table: starting medals, revive and
// booster prices, the hero's full dash energy. A price the online store catalogue knows replaces the table's.
// The remote campaign settings (daily and free rewards, advertising, rating requests, cross-promotion, video
// revives per run) arrive from the online framework some time after start-up, possibly several times; until the
// first arrives every switch reads off and the free-reward packs are absent.
class GameSettingMgr : public Singleton<GameSettingMgr> {
public:
    static constexpr const char* SETTING_INIT_MEDAL = "INITIAL_MEDAL";
    static constexpr const char* SETTING_REVIVE_MEDAL_COST = "REVIVE_MEDAL_COST";
    static constexpr const char* SETTING_ROCKET_BOOSTER_COST = "ROCKET_BOOSTER_COST";
    static constexpr const char* SETTING_DOUBLE_BOOSTER_COST = "DOUBLE_MEDAL_BOOSTER_COST";
    static constexpr const char* SETTING_MAX_DASH_VALUE = "MAX_DASH_VALUE";
    // The store names a revive's price by this prefix and the revive's number in the run, from 1.
    static constexpr const char* REVIVE_PRICE_PREFIX = "REVIVE_MEDAL_COST_";

    // One daily reward of the campaign.
    struct DailyRewardInfo {
        std::string type;
        std::string additionalInfo;
        int32_t amount = 0;
    };
    // One booster pack of the free reward.
    struct BoosterPackInfo {
        std::string name;
        int32_t amount = 0;
    };
    struct FreeGiftsInfo {
        std::optional<std::vector<int32_t>> EnergyPacks;  // medals per energy pack
        std::optional<std::vector<BoosterPackInfo>> BoosterPacks;
        std::optional<std::vector<int32_t>> Timers;  // minutes between free rewards
        float EnergyPercentage = 100.0f;
    };
    // The campaign as delivered: a member the text lacks keeps its default.
    struct GameCampaignSetting {
        std::optional<std::vector<DailyRewardInfo>> DailyReward;
        std::optional<FreeGiftsInfo> FreeRewards;
        bool disable_ads = false;
        bool disable_rate_game = false;
        int32_t ads_per_run = 1;
        bool enable_IGP = false;

        // None when the text is not a JSON object. A member of the wrong kind reads as absent (logged), and so
        // does an array element of the wrong kind, which is left out.
        static std::optional<GameCampaignSetting> FromJson(const std::string& text);
    };

    // Reads the settings table; a missing key, or a value that is not a whole number, gives the key's default.
    void Load();
    // Asks the online framework for the campaign settings, now if they have already arrived and at every later
    // delivery.
    void Init();
    // One delivery of the campaign text.
    void UpdateGameGamepaign(const std::string& config);

    int32_t GetInitialMedal() const { return initialMedal; }
    // The price of a revive; reviveNumber counts the revives of the run from 0.
    int32_t GetReviveCost(int32_t reviveNumber) const;
    int32_t GetRocketBoosterCost() const;
    int32_t GetDoubleBoosterCost() const;
    int32_t MaxDashValue() const;

    bool IsDisabledAds() const { return gameCampaignSetting && gameCampaignSetting->disable_ads; }
    bool IsDisabledRateGame() const { return gameCampaignSetting && gameCampaignSetting->disable_rate_game; }
    bool IsEnableIGP() const { return gameCampaignSetting && gameCampaignSetting->enable_IGP; }
    const std::optional<GameCampaignSetting>& GetGameCampaignSetting() const { return gameCampaignSetting; }
    // Tests: the campaign's advertising switch, without a campaign delivery.
    void SetDisabledAdsForTests(bool value) {
        if (!gameCampaignSetting && !value) return;
        if (!gameCampaignSetting) gameCampaignSetting.emplace();
        gameCampaignSetting->disable_ads = value;
    }

    // The campaign's free-reward lists; none while no campaign (or one without them) has arrived.
    const std::vector<int32_t>* GetEnergyPack() const;
    const std::vector<BoosterPackInfo>* GetBoosterPack() const;
    const std::vector<int32_t>* GetFreeRewardTimer() const;
    // The share of free rewards that are energy packs, 0 to 1 (1 without a campaign).
    float GetEnergyPercentage() const;

    // Video revives of the run in play.
    void IncreaseAdsPerRevive() { ++countAdsPerRevive; }
    void ResetReviveCount() { countAdsPerRevive = 0; }
    bool IsDisabledAdOnReviveRun() const;
    int32_t CountAdsPerRevive() const { return countAdsPerRevive; }

    // The value of the key in the map, parsed as a whole number, a number or text; the default when the key is
    // absent or its text does not parse.
    static int32_t GetParseIntValue(const std::map<std::string, std::string>& settings, const std::string& key,
                                    int32_t defaultValue);
    static float GetParseFloatValue(const std::map<std::string, std::string>& settings, const std::string& key,
                                    float defaultValue);
    static std::string GetParseStringValue(const std::map<std::string, std::string>& settings,
                                           const std::string& key, const std::string& defaultValue);

private:
    friend class Singleton<GameSettingMgr>;
    GameSettingMgr() = default;

    // The store's price when it is above 0, else the fallback.
    static int32_t StorePriceOr(const std::string& name, int32_t fallback);

    int32_t initialMedal = 0;
    int32_t reviveMedalCost = 1000;
    int32_t rocketBoosterCost = 100;
    int32_t doubleBoosterCost = 100;
    int32_t maxDashValue = 100;
    std::optional<GameCampaignSetting> gameCampaignSetting;
    int32_t countAdsPerRevive = 0;
};
