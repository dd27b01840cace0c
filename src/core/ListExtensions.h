#pragma once

#include <cstddef>
#include <utility>

#include "engine/platform/Random.h"

// In-place shuffles for the generators.
class ListExtensions {
public:
    // Draws from the engine's one generator, so a seeded run shuffles the same way every time.
    template <typename List>
    static void Suffle(List& list) {
        Suffle(list, [](int n) { return engine::Random::Range(0, n); });
    }

    // Fisher-Yates from the back: for i from the count down to 2, swaps element i-1 with one drawn from
    // 0 .. i-1. drawBelow(n) must give a uniform int in [0, n).
    template <typename List, typename DrawBelow>
    static void Suffle(List& list, DrawBelow&& drawBelow) {
        for (auto i = static_cast<int>(std::size(list)); i >= 2; --i) {
            const int j = drawBelow(i);
            using std::swap;
            swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(i - 1)]);
        }
    }
};
