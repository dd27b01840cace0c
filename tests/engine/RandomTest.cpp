/*
 * Checks that the random generator repeats its sequence from a seed, stays within its ranges and
 * shuffles without losing items. The generator is shared static state, so each test seeds it first
 * and does not depend on tests run before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/platform/Random.h"

using engine::Random;

TEST(Random, ASeedRepeatsItsSequenceAndTheStateCanBeRestored) {
    Random::InitState(42);
    std::vector<std::uint32_t> first(8);
    for (auto& v : first) v = Random::NextUInt();
    Random::InitState(42);
    // Taken after one draw, so the next number after restoring it must be first[1].
    const Random::State middle = [] { Random::NextUInt(); return Random::GetState(); }();
    Random::SetState(middle);
    EXPECT_EQ(Random::NextUInt(), first[1]);
    Random::InitState(43);
    EXPECT_NE(Random::NextUInt(), first[0]);
}

TEST(Random, RangesKeepTheirBounds) {
    Random::InitState(7);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3) << "the upper bound of the int range is exclusive";
        ++seen[static_cast<std::size_t>(v + 2)];
        const float f = Random::Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    // 5000 draws over five values average 1000 each; 800 leaves room for chance.
    for (int count : seen) EXPECT_GT(count, 800);
    // An empty or reversed int range returns its first argument.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(5, 1), 5);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, ShuffleIsAPermutationDrawnFromTheGenerator) {
    std::vector<int> a(20);
    std::iota(a.begin(), a.end(), 0);
    std::vector<int> b = a;
    Random::InitState(9);
    Random::Shuffle(a);
    Random::InitState(9);
    Random::Shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    // Guards against a shuffle that does nothing, which would pass the checks above.
    EXPECT_NE(a, expected);
}
