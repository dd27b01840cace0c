#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The one generator everything random draws from, so a seed (--seed) reproduces a whole run.
// xorshift128: fast, small state, and the same sequence on every platform and compiler.
class Random {
public:
    using State = std::array<std::uint32_t, 4>;

    static void InitState(std::uint32_t seed);
    static State GetState();
    static void SetState(const State& state);

    // An int in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float Value();
    static std::uint32_t NextUInt();

    // Fisher-Yates, drawing from this generator.
    template <class T>
    static void Shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
            const int j = Range(0, i + 1);
            std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
        }
    }
};

}  // namespace engine
