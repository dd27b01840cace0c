/*
 * Shows a dialog and routes each answer to a stored callback. A caller sets the texts and buttons
 * with SetContent and the callbacks with SetAction; each button handler and the back key then pass
 * their callback to Answer, which runs it at once or after the pop. The keep flag from SetContent
 * makes that choice, so it must be set before an answer arrives. The type given to SetContent
 * picks the buttons only and does not change what GetPopupType returns.
 */
#include "ui/DialogPopup.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(DialogPopup, OnButtonOKPress);
REGISTER_UI_HANDLER(DialogPopup, OnButtonConfirmPressed);
REGISTER_UI_HANDLER(DialogPopup, OnButtonCancelPressed);

void DialogPopup::ReadFields(const nlohmann::json& fields) {
    PopupScene::ReadFields(fields);
    // When the parse yields no type, popupType keeps the value it had, which is NONE at first.
    if (const auto type = ParsePopupType(fields.value("popupType", std::string()))) popupType = *type;
    titlePath = ui_binding::ReadString(fields, "m_dialogTitle");
    descriptionPath = ui_binding::ReadString(fields, "m_dialogDescription");
    yesPath = ui_binding::ReadString(fields, "m_btnYes");
    noPath = ui_binding::ReadString(fields, "m_btnNo");
    okPath = ui_binding::ReadString(fields, "m_btnOK");
}

void DialogPopup::Awake() {
    PopupScene::Awake();
    m_dialogTitle = ui_binding::FindComponent<engine::Text>(Owner(), titlePath, "DialogPopup");
    m_dialogDescription = ui_binding::FindComponent<engine::Text>(Owner(), descriptionPath, "DialogPopup");
    m_btnYes = ui_binding::FindComponent<engine::Button>(Owner(), yesPath, "DialogPopup");
    m_btnNo = ui_binding::FindComponent<engine::Button>(Owner(), noPath, "DialogPopup");
    m_btnOK = ui_binding::FindComponent<engine::Button>(Owner(), okPath, "DialogPopup");
}

void DialogPopup::SetContent(PopupType type, const std::string& title, const std::string& description,
                             bool keepPopup) {
    if (engine::Text* text = m_dialogTitle.Get()) text->SetText(title);
    if (engine::Text* text = m_dialogDescription.Get()) text->SetText(description);
    keepPopupOnScreen = keepPopup;

    auto show = [](const engine::Ref<engine::Button>& button, bool shown) {
        // Switches the button's whole object rather than the component, so whatever is placed
        // under it goes too.
        if (engine::Button* b = button.Get()) b->Owner().SetActive(shown);
    };
    if (type == PopupType::POPUP_OK) {
        show(m_btnOK, true);
        show(m_btnYes, false);
        show(m_btnNo, false);
    } else if (type == PopupType::POPUP_QUESTION) {
        show(m_btnOK, false);
        show(m_btnYes, true);
        show(m_btnNo, true);
    }
}

void DialogPopup::SetAction(Action actionConfirm, Action actionCancel, Action actionOK) {
    engine::Log::Info("set common popup action");
    // All three are replaced together, so an action passed empty clears the one left from an
    // earlier use.
    m_confirmCallback = std::move(actionConfirm);
    m_cancelCallback = std::move(actionCancel);
    m_okCallback = std::move(actionOK);
}

void DialogPopup::ResetPopupAction() {
    m_confirmCallback = nullptr;
    m_cancelCallback = nullptr;
    m_okCallback = nullptr;
}

void DialogPopup::Answer(const Action& callback) {
    if (keepPopupOnScreen) {
        // With no callback set, a button of a kept dialog does nothing and the dialog stays.
        if (callback) callback();
        return;
    }
    // The callback goes with the pop: it runs once the dialog is gone and the stack has settled, and not at
    // all when the pop is dropped because another transition runs.
    UIManager* ui = UIManager::Instance();
    // Without a manager there is nothing to pop, and the callback does not run either.
    if (ui == nullptr) return;
    // The lambda holds its own copy because the parameter refers to a member of this dialog, which
    // may be reset or gone by the time the pop ends. The pop is requested even for an empty
    // callback, so such a button simply closes the dialog.
    ui->PopMenu([callback] {
        if (callback) callback();
    });
}

void DialogPopup::OnButtonOKPress() { Answer(m_okCallback); }

void DialogPopup::OnButtonConfirmPressed() { Answer(m_confirmCallback); }

void DialogPopup::OnButtonCancelPressed() { Answer(m_cancelCallback); }

// With neither callback set, Answer gets an empty one, and back still closes a dialog that is not
// kept.
void DialogPopup::OnBackPressed() { Answer(m_cancelCallback ? m_cancelCallback : m_okCallback); }

engine::Text* DialogPopup::Title() const { return m_dialogTitle.Get(); }

engine::Text* DialogPopup::Description() const { return m_dialogDescription.Get(); }
