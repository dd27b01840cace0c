#pragma once

#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/UIElement.h"

class MiniMissionItem;

// A box of the player's mission rows: in the result screen, the pause screen (where claims wait for the end of
// the run) and the missions tab.
class MissionBox : public UIElement {
public:
    enum class DisplayPlace { RESULT_SCREEN = 0, PAUSE_SCREEN = 1, ACHIEVEMENT_SCREEN = 2 };

    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnEnable() override;

    void RefreshButtonState();
    DisplayPlace Place() const { return DisplayOnMenu; }
    const std::vector<engine::Ref<MiniMissionItem>>& Rows() const { return MissionList; }

private:
    void Show();

    DisplayPlace DisplayOnMenu = DisplayPlace::RESULT_SCREEN;
    int NumDisplayMission = 3;
    std::vector<engine::Ref<MiniMissionItem>> MissionList;
    bool forceDisableClaim = false;
};

REGISTER_COMPONENT(MissionBox);
