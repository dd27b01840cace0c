/*
 * Adds a picture and a line of text to the dialog popup: ReadFields keeps their paths, Awake looks
 * them up, and SetContent fills whichever were found.
 */
#include "ui/RewardPopup.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIBinding.h"

void RewardPopup::ReadFields(const nlohmann::json& fields) {
    DialogPopup::ReadFields(fields);
    iconPath = ui_binding::ReadString(fields, "IconReward");
    textPath = ui_binding::ReadString(fields, "RewardString");
}

void RewardPopup::Awake() {
    DialogPopup::Awake();
    IconReward = ui_binding::FindComponent<engine::Image>(Owner(), iconPath, "RewardPopup");
    RewardString = ui_binding::FindComponent<engine::Text>(Owner(), textPath, "RewardPopup");
}

// The callback is replaced even when the picture or the text is absent, so the claim does not
// depend on those parts.
void RewardPopup::SetContent(std::shared_ptr<engine::Sprite> icon, const std::string& title, Action action) {
    ui_binding::ShowSprite(IconReward.Get(), std::move(icon), true);
    if (engine::Text* text = RewardString.Get()) text->SetText(title);
    m_okCallback = std::move(action);
}

engine::Image* RewardPopup::Icon() const { return IconReward.Get(); }

engine::Text* RewardPopup::RewardText() const { return RewardString.Get(); }
