#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "progression/GameSettingMgr.h"
#include "progression/RewardTimer.h"

// The free reward of the main menu: a random energy pack (medals) or booster pack, each time a wait taken in turn
// from the campaign's timers has passed. It exists only once a campaign has brought its packs and timers.
class FreeRewardMgr : public Singleton<FreeRewardMgr> {
public:
    using DateTime = RewardTimer::DateTime;
    using TimeSpan = RewardTimer::TimeSpan;
    using BoosterPackInfo = GameSettingMgr::BoosterPackInfo;

    // The booster packs the game knows by name.
    static constexpr const char* ROCKET_BOOSTER = "ROCKET_BOOSTER";
    static constexpr const char* DOUBLE_MEDALS_BOOSTER = "DOUBLE_MEDALS_BOOSTER";

    // What a claim handed out.
    struct Reward {
        enum class Kind { ENERGY_PACK, BOOSTER_PACK };
        Kind kind = Kind::ENERGY_PACK;
        // An energy pack's medals are owed until its coins land (OnEnergyPackLanded).
        int32_t medals = 0;
        std::optional<BoosterPackInfo> boosterPack;
    };

    // Start-up: the campaign's packs, then the saved timer and time.
    void Init();
    // Copies the packs and timers of the campaign settings; called again at every delivery.
    void UpdateRewardPacks();
    void UpdateSave();
    // A new player's first wait, once online.
    void CheckInitRewardTime();

    // The time is known and the packs are there.
    bool IsReady() const { return timer.IsKnown() && isPacksReady; }
    bool IsRewardTimeReady() const { return timer.IsKnown(); }
    bool IsPacksReady() const { return isPacksReady; }
    TimeSpan GetRemainTimeSpan() const { return timer.Remaining(); }
    double GetRemainSeconds() const { return timer.RemainingSeconds(); }
    DateTime NextRewardTime() const { return timer.NextTime(); }
    const RewardTimer& Timer() const { return timer; }
    int32_t CurrentTimerIndex() const { return currentTimerIndex; }

    // A uniform pick; -1 (or none) while the packs are not there.
    int32_t GetRandomEnergyPack() const;
    std::optional<BoosterPackInfo> GetRandomeBoosterPack() const;

    // Claims the free reward: only online, ready and with the time reached. draw (0 to 1) picks an energy pack
    // when it is at most the campaign's energy share, else a booster pack. The grant, the next timer and the save
    // are one step: a booster pack is in the save with its sound and income event; an energy pack's medals are
    // saved as owed, so a game stopped while its coins fly pays them at the next start. None when nothing was
    // due, or when the pick gave nothing (an energy pack of 0 medals or less: the timer does not move).
    std::optional<Reward> Claim(float draw);
    // Claim with a draw of the game's generator.
    std::optional<Reward> Claim();
    // The energy pack's coins have landed: the owed medals move into the balance, with their income event.
    void OnEnergyPackLanded(int32_t medals);

    // Moves to the next timer and starts its wait; the caller saves.
    void GotReward();

private:
    friend class Singleton<FreeRewardMgr>;
    FreeRewardMgr() = default;

    void GrantBoosterPack(const BoosterPackInfo& pack);
    // A timer index the packs do not have starts the cycle again.
    void KeepTimerIndexInRange();

    int32_t currentTimerIndex = -1;
    RewardTimer timer;
    std::vector<int32_t> timerPack;
    std::vector<int32_t> energyPacks;
    std::vector<BoosterPackInfo> boosterPack;
    bool isPacksReady = false;
};
