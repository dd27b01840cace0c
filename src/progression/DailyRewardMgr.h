#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "online/framework/HandlerList.h"
#include "progression/DailyRewardRow.h"
#include "progression/GameSettingMgr.h"
#include "progression/RewardTimer.h"

// The daily reward: rows taken five at a time, a week of five days. One reward can be claimed each time 24 hours
// have passed since the previous claim, on the server-corrected clock; after the last row the last week repeats.
// The rows are the design table's unless the campaign brings its own.
class DailyRewardMgr : public Singleton<DailyRewardMgr> {
public:
    using DateTime = RewardTimer::DateTime;
    using TimeSpan = RewardTimer::TimeSpan;
    using GotRewardCallback = Handler<>;

    static constexpr int32_t MAX_DAILY_REWARD = 5;
    static constexpr double TIME_DAILY_INHOURS = 24.0;

    // Start-up: the table's rows unless a campaign already brought some, then the saved day and time.
    void Init();
    void UpdateSave();
    // A campaign with a daily list of at least one week replaces the rows; the day count and time stay.
    void UpdateDailyReward(const GameSettingMgr::GameCampaignSetting& campaign);
    // A new player's first wait, once online.
    void CheckInitRewardTime();

    // The next reward's time is known.
    bool IsReady() const { return timer.IsKnown(); }
    // Now has reached the next reward's time (known or not).
    bool IsRewardReady() const { return timer.HasReached(); }
    TimeSpan GetRemainTimeSpan() const { return timer.Remaining(); }
    double GetRemainSeconds() const { return timer.RemainingSeconds(); }
    DateTime NextRewardTime() const { return timer.NextTime(); }
    const RewardTimer& Timer() const { return timer; }

    // The day within the week, 0 to 4.
    int32_t GetCurrentDay() const { return currentDay % MAX_DAILY_REWARD; }
    // Rewards claimed so far, as a row index.
    int32_t CurrentDay() const { return currentDay; }
    int32_t CurrentWeek() const { return currentWeek; }
    // The row of that day of the shown week; none past the rows.
    const DailyRewardRow* GetItemAt(int32_t day) const;
    const std::vector<DailyRewardRow>& Rewards() const { return dailyRewards; }

    // Claims the day's reward: only online, with the time known and reached. The row is granted, the next wait
    // counted from now and the save written in one step, so neither a second press nor a clock set back and
    // forth grants it twice. The granted row, or none when nothing was due.
    std::optional<DailyRewardRow> Claim();
    // Moves to the next day and starts the next wait from now, then saves and tells the handlers.
    void GotReward();
    // Keeps the day within the rows: past the last row the last week repeats.
    void CheckDay();

    // The hero a daily reward will give: the last "Character" row's; empty when none.
    const std::string& GetRewardCharacter();

    void RegisterGotRewardCallback(GotRewardCallback handler) { gotRewardCallback.Register(std::move(handler)); }
    void UnregisterGotRewardCallback(const GotRewardCallback& handler) { gotRewardCallback.Unregister(handler); }
    bool NeedRefreshTime() const { return needRefreshTimer; }
    void SetNeedRefreshTime(bool value) { needRefreshTimer = value; }
    void ResetAll() {
        currentDay = 0;
        currentWeek = 0;
    }

private:
    friend class Singleton<DailyRewardMgr>;
    DailyRewardMgr() = default;

    // Whole weeks only: a last week of fewer than five days could never be shown whole.
    void SetRows(std::vector<DailyRewardRow> rows, const char* source);

    std::vector<DailyRewardRow> dailyRewards;
    int32_t currentDay = -1;
    int32_t currentWeek = 0;
    RewardTimer timer;
    bool needRefreshTimer = false;
    std::string characterReward;
    HandlerList<> gotRewardCallback;
};
