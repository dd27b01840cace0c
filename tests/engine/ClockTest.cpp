/*
 * Pins the clock to a date, steps it by hand from 23:59 on 31 December to 00:01 in the next year,
 * then returns it to system time.
 */
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"

namespace {

using engine::Clock;
using namespace std::chrono;

TEST(ClockTest, AFakeDateStandsInUntilRemoved) {
    const system_clock::time_point day = sys_days{2026y / December / 31} + 23h + 59min;
    Clock::SetFakeForTests(day);
    EXPECT_TRUE(Clock::IsFake());
    EXPECT_EQ(Clock::Now(), day);
    EXPECT_EQ(Clock::Now(), day);  // it does not run on by itself
    Clock::AdvanceForTests(2min);
    EXPECT_EQ(Clock::Now(), sys_days{2027y / January / 1} + 1min);

    Clock::ResetForTests();
    EXPECT_FALSE(Clock::IsFake());
    // Two system readings bracket the clock's own, so no tolerance is needed.
    const auto before = system_clock::now();
    const auto now = Clock::Now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, system_clock::now());
}

}  // namespace
