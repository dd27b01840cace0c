/*
 * Treats several mission notices as one list. Awake turns the paths kept by ReadFields into
 * references, Display gives each mission to the next line, and Reset and Close pass over the lines
 * again. The timing stays in the lines themselves.
 */
#include "ui/MissionDropDownList.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "progression/CountingMission.h"
#include "progression/MiniMissionMgr.h"
#include "ui/MissionCompletedPopup.h"
#include "ui/UIBinding.h"

void MissionDropDownList::ReadFields(const nlohmann::json& fields) {
    UIElement::ReadFields(fields);
    if (const auto list = fields.find("Missions"); list != fields.end() && list->is_array()) {
        for (const auto& entry : *list) {
            // An entry that is not a string is dropped, and the later paths move up one line.
            if (entry.is_string()) missionPaths.push_back(entry.get<std::string>());
        }
    }
}

void MissionDropDownList::Awake() {
    for (const std::string& path : missionPaths) {
        missions.emplace_back(ui_binding::FindComponent<MissionCompletedPopup>(Owner(), path, "MissionDropDownList"));
    }
}

void MissionDropDownList::Display() {
    Owner().SetActive(true);
    std::size_t line = 0;
    for (const MiniMissionMgr::Mission& mission : MiniMissionMgr::Instance().Missions()) {
        if (line >= missions.size()) break;
        if (!mission) continue;
        if (MissionCompletedPopup* popup = missions[line].Get()) {
            popup->Display(mission->GetDescription(), mission->GetIconName(), SoundDefine::UI::OBJECTIVE_COMPLETE_IN,
                           SoundDefine::UI::OBJECTIVE_COMPLETE_OUT);
        }
        // A null mission uses no line, but a line whose popup is gone still uses up its mission.
        ++line;
    }
}

void MissionDropDownList::Reset() {
    for (const auto& line : missions) {
        if (MissionCompletedPopup* popup = line.Get()) popup->Reset();
    }
}

// Moves all the lines forward by the least time any of them has left, capped at MAX_CLOSE_TIME.
// Lines with 2.0 and 1.5 s left end up with 0.5 and 0.
void MissionDropDownList::Close() {
    float hurry = MAX_CLOSE_TIME;
    for (const auto& line : missions) {
        if (const MissionCompletedPopup* popup = line.Get()) hurry = std::min(hurry, popup->GetRemainTime());
    }
    for (const auto& line : missions) {
        if (MissionCompletedPopup* popup = line.Get()) popup->PlusTime(hurry);
    }
}
