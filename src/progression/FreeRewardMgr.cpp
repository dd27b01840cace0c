/*
 * Hands out a timed reward, either medals or boosters, from lists that the campaign settings
 * deliver. A claim needs both the lists and a timer that has run out; it then moves to the next
 * wait and saves. The timer index and time reach the save through two key writers that
 * GameSave::Save calls, so they must be changed before that call. Medals from an energy pack are
 * first owed, and join the balance when OnEnergyPackLanded collects them.
 */
#include "progression/FreeRewardMgr.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/Saturating.h"
#include "progression/SaveMgr.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"

namespace {

using TE = TrackingEvents;

// 527,040 minutes, which fits easily in an int32_t.
constexpr int32_t LONGEST_WAIT_MINUTES = 366 * 24 * 60;

// Without a manager nothing is written, so the value already stored under the key stays. The same
// holds for StoreTime.
void StoreTimerIndex(SaveMgr& save, std::string_view key) {
    if (FreeRewardMgr::HasInstance()) save.SaveInt(key, FreeRewardMgr::Instance().CurrentTimerIndex());
}

void StoreTime(SaveMgr& save, std::string_view key) {
    if (FreeRewardMgr::HasInstance()) FreeRewardMgr::Instance().Timer().Store(save, key);
}

// The first wait starts as soon as the framework is online, even before any menu asks.
void OnInternetStatus(SkerraWrapper::INTERNET_STATUS status) {
    if (status == SkerraWrapper::INTERNET_STATUS::CONNECTED && FreeRewardMgr::HasInstance()) {
        FreeRewardMgr::Instance().CheckInitRewardTime();
    }
}

void SendIncome(int32_t medals, int32_t item, int32_t itemAmount) {
    TrackingMgr::Instance().CurrencyItemIncomes(TE::TRACKING_INCOME_SOURCE_FREE_CASH, 0, medals, "", item, itemAmount);
}

}  // namespace

void FreeRewardMgr::Init() {
    // UpdateSave sets the timer only when a time is stored, so a repeated Init must first drop the
    // old one.
    timer.Forget();
    isPacksReady = false;
    UpdateRewardPacks();
    UpdateSave();

    GameSave& save = GameSave::Instance();
    save.SetKeyWriter(GameSave::KEY_FREE_REWARD_TIMER_INDEX, StoreTimerIndex);
    save.SetKeyWriter(GameSave::KEY_FREE_REWARD_TIME, StoreTime);
    SkerraWrapper& online = SkerraWrapper::Instance();
    // Removing the callback first keeps a repeated Init from registering it twice.
    online.UnregisterInternetStatusCallback(&OnInternetStatus);
    online.RegisterInternetStatusCallback(&OnInternetStatus);
    // Comes after UpdateSave, so a stored time is already in the timer when a first wait is tried.
    CheckInitRewardTime();
}

void FreeRewardMgr::UpdateRewardPacks() {
    const GameSettingMgr& settings = GameSettingMgr::Instance();
    const std::vector<int32_t>* timers = settings.GetFreeRewardTimer();
    const std::vector<int32_t>* energy = settings.GetEnergyPack();
    const std::vector<BoosterPackInfo>* boosters = settings.GetBoosterPack();
    // The lists are copied, and a missing one becomes empty, so packs of an earlier delivery do
    // not linger.
    timerPack = timers ? *timers : std::vector<int32_t>{};
    energyPacks = energy ? *energy : std::vector<int32_t>{};
    boosterPack = boosters ? *boosters : std::vector<BoosterPackInfo>{};
    // An empty list would leave nothing to wait for or to give.
    isPacksReady = !timerPack.empty() && !energyPacks.empty() && !boosterPack.empty();
    // With all three lists missing there is simply no campaign reward, which is no reason for a
    // warning; a partial set is.
    if (!isPacksReady && (timers || energy || boosters)) {
        engine::Log::Warning("[FreeRewardMgr] The campaign's free reward lacks timers, energy packs or booster packs");
    }
    // A new delivery may bring fewer timers than the index was counted against.
    KeepTimerIndexInRange();
}

void FreeRewardMgr::UpdateSave() {
    // An unreadable stored time makes the reward available at once.
    const SaveMgr& save = SaveMgr::Instance();
    if (!save.GetString(GameSave::KEY_FREE_REWARD_TIME).empty()) {
        timer.Set(save.GetDateTime(GameSave::KEY_FREE_REWARD_TIME).value_or(DateTime{}));
    }
    // -1 before the first claim; a damaged index reads as that.
    currentTimerIndex = std::max(-1, GameSave::Instance().GetFreeRewardTimerIndex());
    KeepTimerIndexInRange();
}

void FreeRewardMgr::KeepTimerIndexInRange() {
    // The size is cast to signed because the index may be -1, which an unsigned comparison would
    // treat as huge. With 3 timers, index 3 goes to 0 while -1 stays. Until the packs are ready
    // the index is left alone, as there is nothing to check it against.
    if (isPacksReady && currentTimerIndex >= static_cast<int32_t>(timerPack.size())) currentTimerIndex = 0;
}

void FreeRewardMgr::CheckInitRewardTime() { timer.StartFirstWait(); }

int32_t FreeRewardMgr::GetRandomEnergyPack() const {
    if (!isPacksReady) return -1;
    // The index stays inside the list only because Range leaves out its upper bound.
    return energyPacks[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(energyPacks.size())))];
}

std::optional<FreeRewardMgr::BoosterPackInfo> FreeRewardMgr::GetRandomeBoosterPack() const {
    if (!isPacksReady) return std::nullopt;
    return boosterPack[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(boosterPack.size())))];
}

std::optional<FreeRewardMgr::Reward> FreeRewardMgr::Claim() { return Claim(engine::Random::Value()); }

std::optional<FreeRewardMgr::Reward> FreeRewardMgr::Claim(float draw) {
    if (!isPacksReady || !timer.IsDue()) return std::nullopt;
    GameSave& save = GameSave::Instance();
    Reward reward;
    // With a share of 0.7, a draw of 0.7 gives an energy pack and 0.71 a booster pack.
    if (draw <= GameSettingMgr::Instance().GetEnergyPercentage()) {
        reward.kind = Reward::Kind::ENERGY_PACK;
        reward.medals = GetRandomEnergyPack();
        // Leaves before anything has changed, so the reward stays due and can be claimed again.
        if (reward.medals <= 0) return std::nullopt;
        GotReward();
        save.AddOwedMedals(reward.medals);
    } else {
        reward.kind = Reward::Kind::BOOSTER_PACK;
        reward.boosterPack = GetRandomeBoosterPack();
        GrantBoosterPack(*reward.boosterPack);
        GotReward();
    }
    // One save after both the grant and GotReward, so the stored file holds the reward together
    // with the new wait.
    save.Save();
    return reward;
}

void FreeRewardMgr::GrantBoosterPack(const BoosterPackInfo& pack) {
    GameSave& save = GameSave::Instance();
    if (pack.name == ROCKET_BOOSTER) {
        // The sum saturates instead of wrapping, and a negative pack amount cannot push the count
        // below zero: 2 held and -5 added gives 0.
        save.SetBoosterHelicopterAmount(std::max(0, SaturatingAdd(save.BoosterHelicopterAmount(), pack.amount)));
        SoundMgr::Instance().PlaySFX_SceneNode(SoundDefine::SCENENODE::COLLECTED_AIRSTRIKE);
        SendIncome(0, TE::TRACKING_ITEM_NAME_ROCKET_PUSH, 1);
    } else if (pack.name == DOUBLE_MEDALS_BOOSTER) {
        save.SetBoosterDoubleMedalsAmount(std::max(0, SaturatingAdd(save.BoosterDoubleMedalsAmount(), pack.amount)));
        SoundMgr::Instance().PlaySFX_SceneNode(SoundDefine::SCENENODE::COLLECTED_MEGACASH);
        SendIncome(0, TE::TRACKING_ITEM_NAME_DOUBLE_MEDALS, 1);
    } else {
        engine::Log::Warning("[FreeRewardMgr] Booster pack " + pack.name + " is not known; it gives nothing");
    }
}

void FreeRewardMgr::OnEnergyPackLanded(int32_t medals) {
    GameSave& save = GameSave::Instance();
    // Pays at most what is still owed. If 50 are owed, landing 50 pays 50, and landing them again
    // pays 0 and ends without an event or a save.
    const int32_t paid = save.CollectOwedMedals(medals);
    if (paid <= 0) return;
    SendIncome(paid, 0, 0);
    save.Save();
}

void FreeRewardMgr::GotReward() {
    if (timerPack.empty()) return;
    // With three timers the index runs -1, 0, 1, 2, 0, so the first claim uses the first timer.
    currentTimerIndex = currentTimerIndex + 1 >= static_cast<int32_t>(timerPack.size()) ? 0 : currentTimerIndex + 1;
    // The timers come from a server: a wait is kept between none and a year, so no date can overflow.
    const int32_t minutes = std::clamp(timerPack[static_cast<size_t>(currentTimerIndex)], 0, LONGEST_WAIT_MINUTES);
    timer.StartWait(std::chrono::minutes(minutes));
}
