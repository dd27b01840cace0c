#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "progression/MiniMissionBase.h"

// A mission asking for a growth of one lifetime counter within a run: it counts from the counter's value when
// the run starts, and an open mission starts counting again at the next run. A completed one stays completed,
// across runs and launches, until the player claims or skips it.
class CountingMission : public MiniMissionBase {
public:
    // Told whenever a mission reaches its target (the hero laughs). The game core plugs in here; with nothing
    // plugged in, nobody reacts.
    using FinishNotice = std::function<void()>;
    static void SetFinishNotice(FinishNotice notice);

    // Asks for targetCount - startCount more of the counter from now. The description is the localised text of
    // descriptionKey with "{0}" showing targetCount (empty for an empty key).
    CountingMission(RecordElement counter, int32_t serial, std::string descriptionKey, int32_t targetCount,
                    int32_t reward, std::string icon, int32_t startCount);

    // Counting starts again from the counter's value now; the mission is open again.
    void RestartCounting();
    void StartRun() override;
    bool Update() override;
    // Progress of this count: "3 / 10".
    std::string GetProcessString() const override;

    // "1" when completed, "0" otherwise.
    std::string GetSaveString() const { return isCompleted ? "1" : "0"; }
    void SetCompelete() { isCompleted = true; }
    int32_t GetSerial() const { return serial; }
    int32_t Amount() const { return amount; }
    const std::string& GetDescriptionID() const { return descriptionID; }

private:
    int32_t from = 0;
    int32_t current = 0;
    int32_t target = 0;
    int32_t amount = 0;
    std::string descriptionID;
    int32_t serial = 0;
};
