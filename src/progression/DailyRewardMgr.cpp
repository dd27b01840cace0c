/*
 * Keeps the player's place in the daily reward rows and hands out a reward when its time has come.
 * Init loads the rows, the saved day and the saved time, then hooks into saving and into the
 * online status. A claim runs through Claim, DailyRewardRow::GiveReward and GotReward, which moves
 * the day on, starts the next wait, saves and calls the handlers. CheckDay has to follow a change
 * of the day or the rows, because it derives currentWeek, which GetItemAt relies on.
 */
#include "progression/DailyRewardMgr.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "generation/GrombleDatabase.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/SaveMgr.h"

namespace {

void StoreDay(SaveMgr& save, std::string_view key) {
    if (DailyRewardMgr::HasInstance()) save.SaveInt(key, DailyRewardMgr::Instance().CurrentDay());
}

void StoreTime(SaveMgr& save, std::string_view key) {
    if (DailyRewardMgr::HasInstance()) DailyRewardMgr::Instance().Timer().Store(save, key);
}

// The first wait starts as soon as the framework is online, even before any menu asks.
void OnInternetStatus(SkerraWrapper::INTERNET_STATUS status) {
    if (status == SkerraWrapper::INTERNET_STATUS::CONNECTED && DailyRewardMgr::HasInstance()) {
        DailyRewardMgr::Instance().CheckInitRewardTime();
    }
}

}  // namespace

void DailyRewardMgr::Init() {
    // UpdateSave leaves the timer as it is when no time is stored, so an old time has to be
    // dropped here first.
    timer.Forget();
    if (dailyRewards.empty()) {
        std::vector<DailyRewardRow> rows;
        if (const GrombleDatabase* database = GrombleDatabase::Instance()) database->QueryDailyReward(rows);
        SetRows(std::move(rows), "table");
    }
    UpdateSave();

    GameSave& save = GameSave::Instance();
    save.SetKeyWriter(GameSave::KEY_DAILY_REWARD_COUNT, StoreDay);
    save.SetKeyWriter(GameSave::KEY_DAILY_REWARD_TIME, StoreTime);
    SkerraWrapper& online = SkerraWrapper::Instance();
    // Taking the handler off first keeps a second Init from registering it twice.
    online.UnregisterInternetStatusCallback(&OnInternetStatus);
    online.RegisterInternetStatusCallback(&OnInternetStatus);
    // The connection may already be up by now, so the first wait does not depend on the handler
    // alone.
    CheckInitRewardTime();
}

void DailyRewardMgr::UpdateSave() {
    // The next reward's time: known only when the stored text reads.
    const SaveMgr& save = SaveMgr::Instance();
    if (!save.GetString(GameSave::KEY_DAILY_REWARD_TIME).empty()) {
        if (const std::optional<DateTime> stored = save.GetDateTime(GameSave::KEY_DAILY_REWARD_TIME)) {
            timer.Set(*stored);
        } else {
            timer.Forget();
            engine::Log::Warning("[DailyRewardMgr] The stored daily reward time does not read; waiting for a new one");
        }
    }

    // The day: a missing or damaged count starts the cycle again.
    currentDay = std::max(0, GameSave::Instance().GetDailyRewardCount());
    CheckDay();
}

void DailyRewardMgr::SetRows(std::vector<DailyRewardRow> rows, const char* source) {
    // Rounded down to whole weeks: 12 rows keep 10. A list of fewer than five rows is kept as it
    // is, with a warning.
    const size_t whole = rows.size() - rows.size() % MAX_DAILY_REWARD;
    if (whole > 0 && whole < rows.size()) {
        engine::Log::Warning(std::string("[DailyRewardMgr] The ") + source + "'s last " +
                             engine::Invariant::FormatInt(static_cast<int64_t>(rows.size() - whole)) +
                             " daily rewards are no whole week and are left out");
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(whole), rows.end());
    } else if (whole == 0 && !rows.empty()) {
        engine::Log::Warning(std::string("[DailyRewardMgr] The ") + source + " has fewer daily rewards than a week");
    }
    dailyRewards = std::move(rows);
}

void DailyRewardMgr::UpdateDailyReward(const GameSettingMgr::GameCampaignSetting& campaign) {
    if (!campaign.DailyReward) return;
    if (campaign.DailyReward->size() < static_cast<size_t>(MAX_DAILY_REWARD)) {
        engine::Log::Warning("[DailyRewardMgr] The campaign's daily rewards are fewer than a week; the rows stay");
        return;
    }
    std::vector<DailyRewardRow> rows;
    for (const GameSettingMgr::DailyRewardInfo& info : *campaign.DailyReward) rows.emplace_back(info);
    SetRows(std::move(rows), "campaign");
    // Fewer rows than before must not leave the player on a day that no longer exists.
    if (currentDay >= 0) CheckDay();
}

void DailyRewardMgr::CheckInitRewardTime() { timer.StartFirstWait(); }

const DailyRewardRow* DailyRewardMgr::GetItemAt(int32_t day) const {
    if (day < 0) return nullptr;
    // Day 2 of week 1 is row 2 + 1 * 5 = 7.
    const int64_t index = static_cast<int64_t>(day) + static_cast<int64_t>(currentWeek) * MAX_DAILY_REWARD;
    if (index >= static_cast<int64_t>(dailyRewards.size())) return nullptr;
    return &dailyRewards[static_cast<size_t>(index)];
}

std::optional<DailyRewardRow> DailyRewardMgr::Claim() {
    if (!timer.IsDue()) return std::nullopt;
    const DailyRewardRow* row = GetItemAt(GetCurrentDay());
    if (row == nullptr) return std::nullopt;
    // A copy: the rows may be replaced while the menus still show the reward.
    DailyRewardRow granted = *row;
    // The order matters: the income event takes its step from CurrentDay, which GotReward moves
    // on, and the save in GotReward has to include what was granted.
    granted.GiveReward();
    GotReward();
    return granted;
}

void DailyRewardMgr::GotReward() {
    ++currentDay;
    timer.StartWait(std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double, std::ratio<3600>>(TIME_DAILY_INHOURS)));
    // Done before the save, so that the day written is already back within the rows.
    CheckDay();
    GameSave::Instance().Save();
    needRefreshTimer = true;
    gotRewardCallback.Invoke();
}

void DailyRewardMgr::CheckDay() {
    const int32_t rows = static_cast<int32_t>(dailyRewards.size());
    // With 10 rows, claiming row 9 makes the day 10, which goes back to 5 and so to week 1. From
    // then on the day is a position in the rows, not the number of claims.
    if (currentDay >= MAX_DAILY_REWARD && currentDay >= rows) currentDay = std::max(0, rows - MAX_DAILY_REWARD);
    currentWeek = currentDay / MAX_DAILY_REWARD;
}

const std::string& DailyRewardMgr::GetRewardCharacter() {
    // A search that finds nothing leaves the text empty, so the next call searches again.
    if (characterReward.empty()) {
        for (auto row = dailyRewards.rbegin(); row != dailyRewards.rend(); ++row) {
            if (row->Type() == DailyRewardRow::TYPE_CHARACTER) {
                characterReward = row->AdditionalInfo();
                break;
            }
        }
    }
    return characterReward;
}
