#pragma once

#include "core/Singleton.h"

// The missions of a run. Least form: no mission is loaded, counted or shown yet.
class MiniMissionMgr : public Singleton<MiniMissionMgr> {
public:
    void Init() {}
    void NewRun() {}
    void Update() {}

private:
    friend class Singleton<MiniMissionMgr>;
    MiniMissionMgr() = default;
};
