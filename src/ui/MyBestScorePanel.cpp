/*
 * Finds the distance label by its path and writes localized numbers into it, remembering the last
 * one so that a repeated distance returns early.
 */
#include "ui/MyBestScorePanel.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Text.h"
#include "progression/Localization.h"
#include "ui/UIBinding.h"

void MyBestScorePanel::ReadFields(const nlohmann::json& fields) {
    engine::Behaviour::ReadFields(fields);
    textPath = ui_binding::ReadString(fields, "distanceText");
}

void MyBestScorePanel::Awake() {
    distanceText = ui_binding::FindComponent<engine::Text>(Owner(), textPath, "MyBestScorePanel");
}

void MyBestScorePanel::SetVisible(bool visible) {
    if (Owner().ActiveSelf() != visible) Owner().SetActive(visible);
}

void MyBestScorePanel::SetTargetDistance(int distance) {
    // Without hasShown a first distance of 0 would match the initial shownDistance and never be
    // written.
    if (hasShown && distance == shownDistance) return;
    hasShown = true;
    shownDistance = distance;
    if (engine::Text* text = distanceText.Get()) text->SetText(Localization::Instance().GetLocalizeNumber(distance));
}
