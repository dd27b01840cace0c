#pragma once

#include "core/Singleton.h"

// The daily rewards. Least form: no reward table or claim state is loaded yet.
class DailyRewardMgr : public Singleton<DailyRewardMgr> {
public:
    void Init() {}

private:
    friend class Singleton<DailyRewardMgr>;
    DailyRewardMgr() = default;
};
