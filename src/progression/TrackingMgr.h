#pragma once

#include "core/Singleton.h"

// The analytics events the game raises. Least form: events go nowhere yet.
class TrackingMgr : public Singleton<TrackingMgr> {
public:
    void Init() {}
    void StartLoadingTimer() {}
    void WriteSingleMissionPlayedData() {}

private:
    friend class Singleton<TrackingMgr>;
    TrackingMgr() = default;
};
