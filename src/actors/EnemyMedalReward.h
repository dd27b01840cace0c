#pragma once

#include <cstdint>

#include "actors/MedalType.h"

// One band of an enemy's kill roll: a roll from PercentStart (included) to PercentEnd (excluded) pays a drop of
// Type, between AmountMin and AmountMax of them.
struct EnemyMedalReward {
    EnemyMedalReward(int32_t percentStart, int32_t percentEnd, MedalType type, int32_t amountMin, int32_t amountMax)
        : PercentStart(percentStart), PercentEnd(percentEnd), Type(type), AmountMin(amountMin), AmountMax(amountMax) {}

    // From AmountMin to AmountMax, both included, from the engine's one generator.
    int32_t GetAmount() const;

    int32_t PercentStart;
    int32_t PercentEnd;
    MedalType Type;
    int32_t AmountMin;
    int32_t AmountMax;
};
