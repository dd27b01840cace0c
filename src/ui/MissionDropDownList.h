#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/UIElement.h"

class MissionCompletedPopup;

// The current missions, one line each, shown as a run begins. Each line is a mission notice that comes and goes
// on its own; closing the list hurries them all out.
class MissionDropDownList : public UIElement {
public:
    // The longest a close waits for the line with the most time left.
    static constexpr float MAX_CLOSE_TIME = 100.0f;

    // Fields: "Missions", the paths of the lines in order.
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;

    void Display();
    void Reset();
    void Close();
    const std::vector<engine::Ref<MissionCompletedPopup>>& Missions() const { return missions; }

private:
    std::vector<engine::Ref<MissionCompletedPopup>> missions;
    std::vector<std::string> missionPaths;
};

REGISTER_COMPONENT(MissionDropDownList);
