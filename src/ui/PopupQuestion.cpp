/*
 * Shows a question and passes the player's answer to functions given by the caller. The scene
 * finds the text first, then Setup fills it and stores one function per answer, which the buttons
 * run.
 */
#include "ui/PopupQuestion.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "ui/UIBinding.h"

REGISTER_UI_HANDLER(PopupQuestion, OnYesButtonClick);
REGISTER_UI_HANDLER(PopupQuestion, OnNoButtonClick);

void PopupQuestion::ReadFields(const nlohmann::json& fields) {
    PopupScene::ReadFields(fields);
    questionPath = ui_binding::ReadString(fields, "questionText");
}

void PopupQuestion::Awake() {
    PopupScene::Awake();
    questionText = ui_binding::FindComponent<engine::Text>(Owner(), questionPath, "PopupQuestion");
}

void PopupQuestion::Setup(const std::string& question, std::function<void()> yesFunction,
                          std::function<void()> noFunction) {
    // Before Awake has found the text, the question would be dropped here while both functions
    // were still kept.
    if (engine::Text* text = questionText.Get()) text->SetText(question);
    yesTapDelegate = std::move(yesFunction);
    noTapDelegate = std::move(noFunction);
}

void PopupQuestion::OnYesButtonClick() {
    if (yesTapDelegate) yesTapDelegate();
}

void PopupQuestion::OnNoButtonClick() {
    if (noTapDelegate) noTapDelegate();
}
