#pragma once

#include "core/Singleton.h"

// The achievements and their four-stage claims. Least form: nothing is loaded yet.
class AchievementMgr : public Singleton<AchievementMgr> {
public:
    void ResetData() {}

private:
    friend class Singleton<AchievementMgr>;
    AchievementMgr() = default;
};
