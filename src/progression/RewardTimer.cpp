/*
 * Works out how long a reward still has to wait, using the online framework's clock and connection
 * state.
 */
#include "progression/RewardTimer.h"

#include "online/framework/SkerraWrapper.h"
#include "progression/SaveMgr.h"

RewardTimer::DateTime RewardTimer::Now() { return SkerraWrapper::Instance().GetDateTimeNowSync(); }

bool RewardTimer::IsOnline() { return SkerraWrapper::Instance().IsOnline(); }

void RewardTimer::StartFirstWait() {
    // A known time is left alone, so calling this repeatedly cannot restart a wait that is already
    // running.
    if (!isKnown && IsOnline()) StartWait(FIRST_WAIT);
}

RewardTimer::TimeSpan RewardTimer::Remaining() const {
    if (!isKnown || !IsOnline()) return TimeSpan::zero();
    return nextTime - Now();
}

double RewardTimer::RemainingSeconds() const {
    return std::chrono::duration<double>(Remaining()).count();
}

void RewardTimer::Store(SaveMgr& save, std::string_view key) const {
    if (isKnown) save.SaveDateTime(key, nextTime);
}
