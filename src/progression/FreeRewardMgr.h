#pragma once

#include "core/Singleton.h"

// The timed free rewards. Least form: no timer or pack is loaded yet.
class FreeRewardMgr : public Singleton<FreeRewardMgr> {
public:
    void Init() {}

private:
    friend class Singleton<FreeRewardMgr>;
    FreeRewardMgr() = default;
};
