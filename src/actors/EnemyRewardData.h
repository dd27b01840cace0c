#pragma once

#include <utility>
#include <vector>

#include "actors/EnemyMedalReward.h"

// The kill-roll bands of one enemy kind, in table order; every band that holds the roll pays.
struct EnemyRewardData {
    EnemyRewardData() = default;
    explicit EnemyRewardData(std::vector<EnemyMedalReward> bands) : data(std::move(bands)) {}

    std::vector<EnemyMedalReward> data;
};
