#include "engine/platform/Random.h"

namespace engine {
namespace {

Random::State Seeded(std::uint32_t seed) {
    // Spread the seed over the four words so that close seeds give unrelated sequences.
    Random::State s{};
    s[0] = seed;
    for (std::size_t i = 1; i < s.size(); ++i) s[i] = 1812433253u * (s[i - 1] ^ (s[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // the all-zero state would repeat forever
    return s;
}

Random::State& Words() {
    static Random::State state = Seeded(0);
    return state;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Words() = Seeded(seed); }
Random::State Random::GetState() { return Words(); }

void Random::SetState(const State& state) {
    Words() = state;
    if ((state[0] | state[1] | state[2] | state[3]) == 0) Words()[0] = 1;
}

std::uint32_t Random::NextUInt() {
    State& s = Words();
    std::uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift keeps every value equally likely to within 2^-32 without a division.
    const std::uint64_t pick = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

float Random::Value() {
    // 23 random bits over 2^23 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 9) / 8388607.0f;
}

float Random::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

}  // namespace engine
