/*
 * Passes the version check's requests on to the UI manager, which is looked up anew on each call;
 * without one, nothing is shown. The two dialogs are pushed first and then given their content and
 * callbacks. If the push yields no DialogPopup, the callbacks are dropped and neither is called.
 */
#include "ui/NewVersionDialogs.h"

#include "ui/DialogPopup.h"
#include "ui/UIManager.h"

void NewVersionDialogs::ShowLoading() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowLoading();
}

void NewVersionDialogs::HideLoading() {
    if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
}

bool NewVersionDialogs::IsInTransition() const {
    const UIManager* ui = UIManager::Instance();
    // No manager counts as no transition.
    return ui != nullptr && ui->IsInTransition();
}

void NewVersionDialogs::ShowQuestion(const std::string& title, const std::string& message,
                                     std::function<void()> onYes, std::function<void()> onNo) {
    UIManager* ui = UIManager::Instance();
    auto* dialog =
        ui != nullptr ? dynamic_cast<DialogPopup*>(ui->PushPopup(PopupScene::PopupType::POPUP_QUESTION)) : nullptr;
    if (dialog == nullptr) return;
    dialog->SetContent(PopupScene::PopupType::POPUP_QUESTION, title, message, false);
    // The back key answers No: the cancel callback.
    dialog->SetAction(std::move(onYes), std::move(onNo), nullptr);
}

void NewVersionDialogs::ShowKeptOK(const std::string& title, const std::string& message, std::function<void()> onOK,
                                   std::function<void()> onBack) {
    UIManager* ui = UIManager::Instance();
    auto* dialog = ui != nullptr ? dynamic_cast<DialogPopup*>(ui->PushPopup(PopupScene::PopupType::POPUP_OK)) : nullptr;
    if (dialog == nullptr) return;
    dialog->SetContent(PopupScene::PopupType::POPUP_OK, title, message, true);
    // The second slot is the cancel callback, as in ShowQuestion, so onBack goes there; the first
    // stays empty because this notice has no Yes.
    dialog->SetAction(nullptr, std::move(onBack), std::move(onOK));
}
