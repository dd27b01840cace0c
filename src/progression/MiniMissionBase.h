#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "progression/RecordElement.h"

// A mission the player is shown: a lifetime counter to grow, the medals it pays and its texts. The screens hold
// missions by this base, so a kind of mission that counts differently fits the same rows.
class MiniMissionBase {
public:
    MiniMissionBase() = default;
    MiniMissionBase(RecordElement id, int32_t reward, std::string icon)
        : id(id), reward(reward), icon(std::move(icon)) {}
    virtual ~MiniMissionBase() = default;

    virtual void StartRun() {}
    virtual void EndRun() {}
    virtual int32_t GetReward() const { return reward; }
    virtual std::string GetDescription() const { return description; }
    virtual std::string GetTitle() const { return title; }
    virtual std::string GetProcessString() const { return ""; }
    virtual std::string GetIconName() const { return icon; }
    // Checks progress; true once the mission is completed.
    virtual bool Update() { return isCompleted; }
    virtual bool IsCompleted() const { return isCompleted; }

    RecordElement Id() const { return id; }
    const std::string& Icon() const { return icon; }

protected:
    RecordElement id = RecordElement::NONE;
    std::string title;
    std::string description;
    bool isCompleted = false;
    int32_t reward = 0;
    std::string icon;
};
