/*
 * Builds a row of mission items from a template and refills them from the manager's list each time
 * the box is enabled. The place read from the fields picks the template and decides whether claims
 * are held back, so ReadFields has to run before Awake. Rows and missions are paired by index.
 */
#include "ui/MissionBox.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "progression/MiniMissionMgr.h"
#include "ui/MiniMissionItem.h"

void MissionBox::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    const std::string place = fields.value("DisplayOnMenu", std::string("RESULT_SCREEN"));
    DisplayOnMenu = place == "PAUSE_SCREEN"         ? DisplayPlace::PAUSE_SCREEN
                    : place == "ACHIEVEMENT_SCREEN" ? DisplayPlace::ACHIEVEMENT_SCREEN
                                                    : DisplayPlace::RESULT_SCREEN;
    // Values outside the range go to the nearer end: 12 gives 8 rows, -1 gives none.
    NumDisplayMission = std::clamp(fields.value("NumDisplayMission", NumDisplayMission), 0, 8);
}

void MissionBox::Awake() {
    const char* row = DisplayOnMenu == DisplayPlace::RESULT_SCREEN ? "UI/MissionElementResult" : "UI/MissionElementMenu";
    for (int i = 0; i < NumDisplayMission; ++i) {
        engine::SceneObject* copy = engine::Template::Instantiate(row, &Owner());
        // A failed copy still takes a slot, so row i keeps standing for mission i; Show passes
        // over empty slots.
        MissionList.emplace_back(copy != nullptr ? copy->GetComponent<MiniMissionItem>() : nullptr);
    }
    forceDisableClaim = DisplayOnMenu == DisplayPlace::PAUSE_SCREEN;
}

void MissionBox::OnEnable() { Show(); }

void MissionBox::Show() {
    const auto& missions = MiniMissionMgr::Instance().Missions();
    // The shorter list sets the count: 3 rows and 2 missions fill 2 rows.
    const std::size_t count = std::min(MissionList.size(), missions.size());
    for (std::size_t i = 0; i < count; ++i) {
        MiniMissionItem* item = MissionList[i].Get();
        if (item == nullptr) continue;
        if (DisplayOnMenu != DisplayPlace::PAUSE_SCREEN) item->ResetButtonState();
        item->DisplayMission(missions[i], forceDisableClaim);
        if (DisplayOnMenu == DisplayPlace::PAUSE_SCREEN) item->SetDisableClaim(true);
    }
}

void MissionBox::RefreshButtonState() {
    for (const engine::Ref<MiniMissionItem>& row : MissionList) {
        if (MiniMissionItem* item = row.Get()) item->RefreshButton();
    }
}
