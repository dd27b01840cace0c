#include "progression/RateGameMgr.h"

#include "engine/platform/Clock.h"
#include "engine/scene/Time.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "ui/UIManager.h"

RateGameMgr::RateGameMgr()
    : currentDay(engine::Clock::LocalDayOfMonth(engine::Clock::Now())),
      isSameDay(GameSave::Instance().CurrentDay() == currentDay) {}

void RateGameMgr::ShowRateGamePopup(bool isFromDailyReward) {
    // Never when the campaign says no, the player has rated, or we asked today.
    const GameSave& save = GameSave::Instance();
    if (GameSettingMgr::Instance().IsDisabledRateGame() || save.IsRated() || isSameDay) return;

    if (save.FirstRatePopup()) {
        // The first request waits for the third mission claim of a launch; daily rewards do not count.
        if (isFromDailyReward) return;
        ++missionCompleteCount;
        if (missionCompleteCount < MISSION_COMPLETED_TO_RATE) return;
    } else {
        // Later requests wait for ten minutes of play, gathered across launches.
        const double played = static_cast<double>(save.LastStartTime()) + engine::Time::RealtimeSinceStartup();
        if (played <= MAX_TIME_TO_SHOW_RATING) return;
    }

    RequestRating();
    UpdateDay();
}

void RateGameMgr::RequestRating() {
    SkerraWrapper& online = SkerraWrapper::Instance();
    if (online.CanUseSystemRateGameFunction()) {
        online.ShowGameReview(true);
        return;
    }
    if (UIManager* ui = UIManager::Instance()) ui->PushPopup(PopupScene::PopupType::POPUP_RATEGAME);
}

void RateGameMgr::UpdateDay() {
    GameSave& save = GameSave::Instance();
    save.SetLastStartTime(0.0f);
    save.SetCurrentDay(currentDay);
    isSameDay = true;
}
