#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Singleton.h"
#include "progression/RecordElement.h"

// The lifetime counters fed by the runs. Least form: counters in memory, no save and no recording gate yet.
class RunRecord : public Singleton<RunRecord> {
public:
    void Init();
    int32_t Get(RecordElement element) const;
    void Set(RecordElement element, int32_t value);
    void Add(RecordElement element, int32_t amount);
    void Increase(RecordElement element) { Add(element, 1); }
    void SetRunTime(int32_t seconds);
    void SetRunDistance(int32_t distance);
    void ResetDistCounter() { lastRunDistance = 0; }
    void RecordEnemyKill(RecordElement element = RecordElement::NONE);
    void RecordPowerUp(RecordElement element);
    void RecordBooster(RecordElement element);
    void RecordEnvironment(const std::string& environmentName);

private:
    friend class Singleton<RunRecord>;
    RunRecord() = default;
    static bool IsCounter(RecordElement element);

    std::array<int32_t, static_cast<size_t>(RecordElement::NUM_ELEMENT)> counters{};
    int32_t lastRunTime = 0;
    int32_t lastRunDistance = 0;
};
