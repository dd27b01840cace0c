#pragma once

#include "core/Singleton.h"

// When to ask the player to rate the game. Least form: no request has been handled today, so the play time
// of every session counts.
class RateGameMgr : public Singleton<RateGameMgr> {
public:
    bool IsSameDay() const { return false; }

private:
    friend class Singleton<RateGameMgr>;
    RateGameMgr() = default;
};
