#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/Ref.h"
#include "ui/PopupScene.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The common dialog: a title, a text and either one OK button or Yes and No. Each button, and the back key,
// has a callback its caller sets right after the push. A dialog that is not kept on screen closes itself first
// and runs the callback once it has gone, so the callback may open the next screen; a kept dialog only runs the
// callback and leaves closing to it.
class DialogPopup : public PopupScene {
public:
    using Action = std::function<void()>;

    // Fields: "popupType" (the PopupType it stands for on the stack: POPUP_OK, POPUP_QUESTION, ...), the paths of
    // "m_dialogTitle", "m_dialogDescription" (texts), "m_btnYes", "m_btnNo", "m_btnOK".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    PopupType GetPopupType() const override { return popupType; }

    // Both texts and whether it stays on screen; POPUP_OK shows only OK, POPUP_QUESTION only Yes and No, any
    // other type leaves the buttons as they are.
    void SetContent(PopupType type, const std::string& title, const std::string& description, bool keepPopup);
    void SetAction(Action actionConfirm, Action actionCancel, Action actionOK);
    void ResetPopupAction();

    void OnButtonOKPress();
    void OnButtonConfirmPressed();
    void OnButtonCancelPressed();
    // Back runs the cancel callback, or the OK one when there is no cancel callback.
    void OnBackPressed() override;

    bool IsKeptOnScreen() const { return keepPopupOnScreen; }
    engine::Text* Title() const;
    engine::Text* Description() const;

protected:
    // What a button does with its callback: at once for a kept dialog, after the close otherwise.
    void Answer(const Action& callback);

    engine::Ref<engine::Text> m_dialogTitle;
    engine::Ref<engine::Text> m_dialogDescription;
    engine::Ref<engine::Button> m_btnYes;
    engine::Ref<engine::Button> m_btnNo;
    engine::Ref<engine::Button> m_btnOK;
    Action m_confirmCallback;
    Action m_cancelCallback;
    Action m_okCallback;
    bool keepPopupOnScreen = false;

private:
    PopupType popupType = PopupType::NONE;
    std::string titlePath, descriptionPath, yesPath, noPath, okPath;
};

REGISTER_COMPONENT(DialogPopup);
