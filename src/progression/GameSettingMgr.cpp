/*
 * Holds the fixed prices read from the settings table and the campaign text delivered later, and
 * answers price and switch queries from both. Init registers a callback that hands each delivered
 * text to UpdateGameGamepaign, where it is parsed into a complete new campaign before the old one
 * is replaced and the advertising, reward and menu code is told. Price getters ask the store on
 * every call and fall back to what Load stored, so Load has to run before they can return table
 * values. The list getters return pointers into the current campaign, so a caller must not keep
 * one across a delivery.
 */
#include "progression/GameSettingMgr.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "generation/GrombleDatabase.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/DailyRewardMgr.h"
#include "progression/FreeRewardMgr.h"
#include "ui/UIManager.h"

namespace {

using json = nlohmann::json;
using Campaign = GameSettingMgr::GameCampaignSetting;

// dump writes the value as JSON, so the log tells the text "5", shown in quotes, from the number
// 5.
void LogWrongKind(const char* member, const json& value) {
    engine::Log::Warning(std::string("[GameSettingMgr] Campaign member \"") + member + "\" ignored: " + value.dump());
}

// The campaign comes from a server: every member is checked for its kind, and a number must fit its field.
std::optional<int32_t> Int32(const json& value) {
    // Holds for signed and unsigned whole numbers alike; 5 passes, while 5.0 and "5" are refused.
    // A whole number too large for 64 bits is parsed as floating point and so is refused here too.
    if (!value.is_number_integer()) return std::nullopt;
    // The parser stores a number without a minus sign as unsigned. It is compared as unsigned
    // because 18446744073709551615 read as int64_t would turn into -1 and pass the range check
    // below.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(number);
    }
    const int64_t number = value.get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(number);
}

std::optional<std::string> Text(const json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

// An absent member leaves the field untouched, so the default set in the struct stands. The
// numbers 0 and 1 are not taken as booleans, and an explicit null is logged as a wrong kind.
void ReadBool(const json& object, const char* member, bool& field) {
    const auto found = object.find(member);
    if (found == object.end()) return;
    if (found->is_boolean()) {
        field = found->get<bool>();
    } else {
        LogWrongKind(member, *found);
    }
}

void ReadInt(const json& object, const char* member, int32_t& field) {
    const auto found = object.find(member);
    if (found == object.end()) return;
    if (const std::optional<int32_t> number = Int32(*found)) {
        field = *number;
    } else {
        LogWrongKind(member, *found);
    }
}

void ReadText(const json& object, const char* member, std::string& field) {
    const auto found = object.find(member);
    if (found == object.end()) return;
    if (std::optional<std::string> text = Text(*found)) {
        field = std::move(*text);
    } else {
        LogWrongKind(member, *found);
    }
}

// An array member, each element read by readElement; elements it refuses are left out (logged).
template <class T, class Read>
std::optional<std::vector<T>> ReadArray(const json& object, const char* member, Read readElement) {
    // No value means the member is absent or not an array. An array that is empty, or whose
    // elements are all refused, gives an empty vector instead, and callers can tell the two apart.
    // Refused elements leave no gap: [10, "x", 30] becomes [10, 30], so later elements move up.
    const auto found = object.find(member);
    if (found == object.end()) return std::nullopt;
    if (!found->is_array()) {
        LogWrongKind(member, *found);
        return std::nullopt;
    }
    std::vector<T> elements;
    for (const json& element : *found) {
        if (std::optional<T> read = readElement(element)) {
            elements.push_back(std::move(*read));
        } else {
            LogWrongKind(member, element);
        }
    }
    return elements;
}

// Only an element that is not an object is refused. A bad member inside it costs just that member:
// an amount of "5" is logged and stays 0, and the reward keeps its place in the list.
std::optional<GameSettingMgr::DailyRewardInfo> ReadDailyReward(const json& element) {
    if (!element.is_object()) return std::nullopt;
    GameSettingMgr::DailyRewardInfo info;
    ReadText(element, "type", info.type);
    ReadText(element, "additionalInfo", info.additionalInfo);
    ReadInt(element, "amount", info.amount);
    return info;
}

std::optional<GameSettingMgr::BoosterPackInfo> ReadBoosterPack(const json& element) {
    if (!element.is_object()) return std::nullopt;
    GameSettingMgr::BoosterPackInfo info;
    ReadText(element, "name", info.name);
    ReadInt(element, "amount", info.amount);
    return info;
}

std::optional<GameSettingMgr::FreeGiftsInfo> ReadFreeRewards(const json& object) {
    const auto found = object.find("FreeRewards");
    if (found == object.end()) return std::nullopt;
    if (!found->is_object()) {
        LogWrongKind("FreeRewards", *found);
        return std::nullopt;
    }
    GameSettingMgr::FreeGiftsInfo gifts;
    gifts.EnergyPacks = ReadArray<int32_t>(*found, "EnergyPacks", Int32);
    gifts.BoosterPacks = ReadArray<GameSettingMgr::BoosterPackInfo>(*found, "BoosterPacks", ReadBoosterPack);
    gifts.Timers = ReadArray<int32_t>(*found, "Timers", Int32);
    if (const auto percentage = found->find("EnergyPercentage"); percentage != found->end()) {
        // Fractions are accepted here, unlike in Int32, so 62.5 reads as it stands; without a
        // number the field keeps 100.
        if (percentage->is_number()) {
            gifts.EnergyPercentage = percentage->get<float>();
        } else {
            LogWrongKind("EnergyPercentage", *percentage);
        }
    }
    return gifts;
}

void OnCampaignDelivered(const std::string& config) {
    // The callback holds no pointer to the manager, so a delivery that arrives while no instance
    // exists is dropped.
    if (GameSettingMgr::HasInstance()) GameSettingMgr::Instance().UpdateGameGamepaign(config);
}

}  // namespace

std::optional<Campaign> Campaign::FromJson(const std::string& text) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next line turns into no result.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    Campaign campaign;
    campaign.DailyReward = ReadArray<GameSettingMgr::DailyRewardInfo>(document, "DailyReward", ReadDailyReward);
    campaign.FreeRewards = ReadFreeRewards(document);
    ReadBool(document, "disable_ads", campaign.disable_ads);
    ReadBool(document, "disable_rate_game", campaign.disable_rate_game);
    ReadInt(document, "ads_per_run", campaign.ads_per_run);
    ReadBool(document, "enable_IGP", campaign.enable_IGP);
    return campaign;
}

void GameSettingMgr::Load() {
    std::map<std::string, std::string> settings;
    // Without a database the map stays empty, and each lookup below gives its default.
    if (const GrombleDatabase* database = GrombleDatabase::Instance()) database->QueryGameSettings(settings);
    initialMedal = GetParseIntValue(settings, SETTING_INIT_MEDAL, 0);
    reviveMedalCost = GetParseIntValue(settings, SETTING_REVIVE_MEDAL_COST, 1000);
    rocketBoosterCost = GetParseIntValue(settings, SETTING_ROCKET_BOOSTER_COST, 100);
    doubleBoosterCost = GetParseIntValue(settings, SETTING_DOUBLE_BOOSTER_COST, 100);
    maxDashValue = GetParseIntValue(settings, SETTING_MAX_DASH_VALUE, 100);
}

void GameSettingMgr::Init() { SkerraWrapper::Instance().SetConfigCallbackAction(OnCampaignDelivered); }

void GameSettingMgr::UpdateGameGamepaign(const std::string& config) {
    // Only a successful delivery with something in it counts.
    if (config.empty()) return;
    if (SkerraWrapper::Instance().GetGameCampaignStatus() != SkerraWrapper::ACTION_RESULT::SUCCESSFUL) return;

    // A text that does not read keeps the settings the player already has.
    std::optional<GameCampaignSetting> delivered = GameCampaignSetting::FromJson(config);
    if (!delivered) {
        engine::Log::Error("[GameSettingMgr] The campaign settings do not read; the previous ones stay: " + config);
        return;
    }
    // Taken before the new campaign replaces the old one; read afterwards, the comparison at the
    // end could never see a change.
    const bool wasIGPEnabled = IsEnableIGP();
    // The whole campaign is replaced, not merged: a member missing from this delivery returns to
    // its default even if an earlier one set it. This must come before the calls below, which use
    // the stored campaign, and it invalidates pointers the list getters gave out.
    gameCampaignSetting = std::move(delivered);
    SkerraWrapper::Instance().SetDisableAds(gameCampaignSetting->disable_ads);

    // The rewards take their new rows and packs.
    DailyRewardMgr::Instance().UpdateDailyReward(*gameCampaignSetting);
    FreeRewardMgr::Instance().UpdateRewardPacks();

    // The cross-promotion button appears or goes at once on the main menu.
    if (wasIGPEnabled != IsEnableIGP()) {
        // Other menus are not refreshed here, and there may be no UI manager yet when a delivery
        // arrives.
        UIManager* ui = UIManager::Instance();
        if (ui != nullptr && ui->GetTopMenuType() == MenuScene::MenuType::MENU_MAIN) ui->RefreshUI();
    }
}

// A store price of 0 or less counts as no price, so the store can't make an item free.
int32_t GameSettingMgr::StorePriceOr(const std::string& name, int32_t fallback) {
    const int32_t price = SkerraWrapper::Instance().GetItemPriceByName(name);
    return price > 0 ? price : fallback;
}

// For reviveNumber 0 the store is asked for REVIVE_MEDAL_COST_1, for 1 REVIVE_MEDAL_COST_2. The
// sum is made in 64 bits so that the largest int32_t does not overflow. The fallback is the same
// table price for every revive.
int32_t GameSettingMgr::GetReviveCost(int32_t reviveNumber) const {
    return StorePriceOr(REVIVE_PRICE_PREFIX + engine::Invariant::FormatInt(static_cast<int64_t>(reviveNumber) + 1),
                        reviveMedalCost);
}

// The same name serves as the key in the settings table and as the item name in the store.
int32_t GameSettingMgr::GetRocketBoosterCost() const {
    return StorePriceOr(SETTING_ROCKET_BOOSTER_COST, rocketBoosterCost);
}

int32_t GameSettingMgr::GetDoubleBoosterCost() const {
    return StorePriceOr(SETTING_DOUBLE_BOOSTER_COST, doubleBoosterCost);
}

int32_t GameSettingMgr::MaxDashValue() const { return StorePriceOr(SETTING_MAX_DASH_VALUE, maxDashValue); }

// Null means there is no list at all; a list delivered empty gives a valid pointer to an empty
// vector, so callers have to handle both.
const std::vector<int32_t>* GameSettingMgr::GetEnergyPack() const {
    if (!gameCampaignSetting || !gameCampaignSetting->FreeRewards) return nullptr;
    const auto& packs = gameCampaignSetting->FreeRewards->EnergyPacks;
    return packs ? &*packs : nullptr;
}

const std::vector<GameSettingMgr::BoosterPackInfo>* GameSettingMgr::GetBoosterPack() const {
    if (!gameCampaignSetting || !gameCampaignSetting->FreeRewards) return nullptr;
    const auto& packs = gameCampaignSetting->FreeRewards->BoosterPacks;
    return packs ? &*packs : nullptr;
}

const std::vector<int32_t>* GameSettingMgr::GetFreeRewardTimer() const {
    if (!gameCampaignSetting || !gameCampaignSetting->FreeRewards) return nullptr;
    const auto& timers = gameCampaignSetting->FreeRewards->Timers;
    return timers ? &*timers : nullptr;
}

// The campaign gives percent and callers get a fraction: 40 becomes 0.4. A campaign without free
// rewards counts as 100 and so gives 1, the same as no campaign.
float GameSettingMgr::GetEnergyPercentage() const {
    if (!gameCampaignSetting) return 1.0f;
    const float percentage = gameCampaignSetting->FreeRewards ? gameCampaignSetting->FreeRewards->EnergyPercentage
                                                              : 100.0f;
    return percentage / 100.0f;
}

// With ads_per_run at 1, a count of 0 gives false and the first IncreaseAdsPerRevive makes it
// true; with 0 it is true from the start of the run. Without a campaign there is no limit, so the
// result is false whatever the count.
bool GameSettingMgr::IsDisabledAdOnReviveRun() const {
    return gameCampaignSetting && countAdsPerRevive >= gameCampaignSetting->ads_per_run;
}

int32_t GameSettingMgr::GetParseIntValue(const std::map<std::string, std::string>& settings, const std::string& key,
                                         int32_t defaultValue) {
    const auto found = settings.find(key);
    if (found == settings.end()) return defaultValue;
    return engine::Invariant::ParseInt(found->second).value_or(defaultValue);
}

float GameSettingMgr::GetParseFloatValue(const std::map<std::string, std::string>& settings, const std::string& key,
                                         float defaultValue) {
    const auto found = settings.find(key);
    if (found == settings.end()) return defaultValue;
    return engine::Invariant::ParseFloat(found->second).value_or(defaultValue);
}

// Nothing is parsed here, so the default stands in only for an absent key; a stored text comes
// back as it is, even when empty.
std::string GameSettingMgr::GetParseStringValue(const std::map<std::string, std::string>& settings,
                                                const std::string& key, const std::string& defaultValue) {
    const auto found = settings.find(key);
    return found == settings.end() ? defaultValue : found->second;
}
