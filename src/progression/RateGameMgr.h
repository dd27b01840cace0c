#pragma once

#include <cstdint>

#include "core/Singleton.h"

// When to ask the player to rate the game: after the third qualifying claim of a launch for the first request,
// then after ten minutes of play gathered across launches; never twice on one day of the month, never once the
// player has rated or the campaign turns requests off.
class RateGameMgr : public Singleton<RateGameMgr> {
public:
    static constexpr int32_t MISSION_COMPLETED_TO_RATE = 3;
    static constexpr int32_t MAX_TIME_TO_SHOW_RATING = 600;

    // A request was already handled on this day of the month.
    bool IsSameDay() const { return isSameDay; }
    // A claim that may ask: a daily reward (true) or a mission claim or skip (false).
    void ShowRateGamePopup(bool isFromDailyReward);
    // A request was made today: the gathered play time starts again.
    void UpdateDay();

    int32_t MissionCompleteCount() const { return missionCompleteCount; }

private:
    friend class Singleton<RateGameMgr>;
    RateGameMgr();

    // The platform's own rating dialog where there is one, else our popup.
    static void RequestRating();

    int32_t missionCompleteCount = 0;
    int32_t currentDay = 0;
    bool isSameDay = false;
};
