#pragma once

#include <utility>
#include <vector>

#include "actors/EnemyMedalReward.h"
#include "actors/RewardResult.h"

// The kill-roll bands of one enemy kind, in table order; every band that holds the roll pays.
struct EnemyRewardData {
    EnemyRewardData() = default;
    explicit EnemyRewardData(std::vector<EnemyMedalReward> bands) : data(std::move(bands)) {}

    // One kill: a single roll of 0 to 99, then an amount for every band that holds it, in table order. Power-up
    // bands pay only once the tutorial has taught both the air strike and the frenzy (tutorialStep bits 4 and 8).
    void GetReward(std::vector<RewardResult>& result, int tutorialStep) const;
    // The same with the tutorial progress of the game in play (none taught without one).
    void GetReward(std::vector<RewardResult>& result) const;

    std::vector<EnemyMedalReward> data;
};
