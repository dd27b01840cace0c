/*
 * Turns one reward row into a change of the save data, a sound for boosters and heroes, and an
 * income event. GiveReward picks the branch by the row's type, and for boosters by the key in
 * additionalInfo; SendIncome then reports either medals or an item, with 0 for the other. The
 * event reads the day from DailyRewardMgr, so a reward has to be given before the manager moves on
 * to the next day.
 */
#include "progression/DailyRewardRow.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "progression/DailyRewardMgr.h"
#include "progression/GameSave.h"
#include "progression/Saturating.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"

namespace {

using TE = TrackingEvents;

void SendIncome(int32_t medals, int32_t item, int32_t itemAmount) {
    // The step is the day being claimed, counted from 1.
    const int32_t step = SaturatingAdd(DailyRewardMgr::Instance().CurrentDay(), 1);
    TrackingMgr::Instance().CurrencyItemIncomes(TE::TRACKING_INCOME_SOURCE_DAILY_REWARD, step, medals, "", item,
                                                itemAmount);
}

}  // namespace

void DailyRewardRow::GiveReward() const {
    GameSave& save = GameSave::Instance();
    if (type == TYPE_MEDAL) {
        save.AddMedalAmount(amount);
        SendIncome(amount, 0, 0);
    } else if (type == TYPE_BOOSTER) {
        if (additionalInfo == HELICOPTER_BOOSTER) {
            // The outer max keeps a negative amount from taking the count below zero: 2 held and
            // -5 granted leaves 0.
            save.SetBoosterHelicopterAmount(std::max(0, SaturatingAdd(save.BoosterHelicopterAmount(), amount)));
            SoundMgr::Instance().PlaySFX_SceneNode(SoundDefine::SCENENODE::COLLECTED_AIRSTRIKE);
            SendIncome(0, TE::TRACKING_ITEM_NAME_ROCKET_PUSH, amount);
        } else if (additionalInfo == DOUBLE_MEDAL_BOOSTER) {
            save.SetBoosterDoubleMedalsAmount(std::max(0, SaturatingAdd(save.BoosterDoubleMedalsAmount(), amount)));
            SoundMgr::Instance().PlaySFX_SceneNode(SoundDefine::SCENENODE::COLLECTED_MEGACASH);
            SendIncome(0, TE::TRACKING_ITEM_NAME_DOUBLE_MEDALS, amount);
        }
    } else if (type == TYPE_CHARACTER) {
        SoundMgr::Instance().PlaySFX_Character(SoundDefine::CHARACTER::LAUGH, additionalInfo);
        save.UnlockCharacter(additionalInfo);
        SendIncome(0, TrackingMgr::GetCharacter(additionalInfo), 1);
    } else {
        // Reached for an unknown type only; an unknown booster key ends in the booster branch
        // without a log line.
        engine::Log::Warning("Daily reward type is not found : " + type);
    }
}
