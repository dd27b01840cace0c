#pragma once

#include <chrono>
#include <optional>
#include <string_view>

class SaveMgr;

// When a timed reward may next be claimed, on the online framework's server-corrected clock. While the framework
// is offline that clock is only the device's, which a player can set at will: so the time left reads zero, no
// first wait starts, and nothing is due.
class RewardTimer {
public:
    using DateTime = std::chrono::system_clock::time_point;
    using TimeSpan = std::chrono::system_clock::duration;

    // The wait before a new player's first reward.
    static constexpr std::chrono::seconds FIRST_WAIT{3};

    static DateTime Now();
    static bool IsOnline();

    bool IsKnown() const { return isKnown; }
    DateTime NextTime() const { return nextTime; }
    void Forget() { isKnown = false; }
    void Set(DateTime time) {
        nextTime = time;
        isKnown = true;
    }
    // The next reward comes this long after now.
    void StartWait(TimeSpan wait) { Set(Now() + wait); }

    // A new player's first wait, once online.
    void StartFirstWait();
    // Whether now has reached the time, whatever the time's state.
    bool HasReached() const { return Now() >= nextTime; }
    // Online, known and reached: the only state in which a claim may grant.
    bool IsDue() const { return IsOnline() && isKnown && HasReached(); }
    // Zero while the time is unknown or the framework offline; negative once the time has passed.
    TimeSpan Remaining() const;
    double RemainingSeconds() const;

    // Stores the time into the save while it is known; an unknown time stores nothing.
    void Store(SaveMgr& save, std::string_view key) const;

private:
    DateTime nextTime{};
    bool isKnown = false;
};
