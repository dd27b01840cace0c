/*
 * Answers date queries from the system clock unless a fake time is stored. The mutex guards that
 * stored time, and each method touching it holds the lock for its whole body.
 */
#include "engine/platform/Clock.h"

#include <ctime>
#include <mutex>

namespace engine {

namespace {

// Worker threads (the online library's callbacks) may read the date too.
std::mutex& FakeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<Clock::TimePoint>& Fake() {
    static std::optional<Clock::TimePoint> fake;
    return fake;
}

}  // namespace

Clock::TimePoint Clock::Now() {
    std::lock_guard lock(FakeMutex());
    return Fake() ? *Fake() : std::chrono::system_clock::now();
}

// Takes no lock because it reads only its argument. localtime_r fills the caller's own buffer, so
// threads do not share a result; a failed conversion gives 1, still a valid day.
int Clock::LocalDayOfMonth(TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 1;
    return local.tm_mday;
}

void Clock::SetFakeForTests(TimePoint time) {
    std::lock_guard lock(FakeMutex());
    Fake() = time;
}

// With no fake set, this starts from the real time, and the clock then stands still at that moment
// plus the step.
void Clock::AdvanceForTests(std::chrono::system_clock::duration by) {
    std::lock_guard lock(FakeMutex());
    Fake() = (Fake() ? *Fake() : std::chrono::system_clock::now()) + by;
}

bool Clock::IsFake() {
    std::lock_guard lock(FakeMutex());
    return Fake().has_value();
}

void Clock::ResetForTests() {
    std::lock_guard lock(FakeMutex());
    Fake().reset();
}

}  // namespace engine
