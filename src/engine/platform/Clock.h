#pragma once

#include <chrono>
#include <optional>

namespace engine {

// "Now" as a date: UTC system time. Daily rewards, cache ages and the server-clock offset read it here, so a
// test can stand a fake date in for the real one and move it on.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // The day of the month, 1 to 31, that the time falls on in the device's own time zone.
    static int LocalDayOfMonth(TimePoint time);

    // From now on Now() returns this time until it is advanced, set again or the fake is removed.
    static void SetFakeForTests(TimePoint time);
    static void AdvanceForTests(std::chrono::system_clock::duration by);
    static bool IsFake();
    static void ResetForTests();
};

}  // namespace engine
