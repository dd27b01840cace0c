#pragma once

#include <cstdint>

#include "actors/MedalType.h"

// One reward of a kill: a kind and how many of it.
struct RewardResult {
    RewardResult(MedalType type, int32_t amount) : Type(type), Amount(amount) {}

    MedalType Type;
    int32_t Amount;
};
