/*
 * Builds the game's standard dialogs and the Facebook log-in sequence on top of UIManager. The
 * question, message and error functions turn keys into text where needed and end in Push, which
 * opens the popup and hands it its text and actions. WithFacebook chains the loading screen, a
 * connection check and a log-in; from the moment the loading screen is up, each way out must
 * either hide it or pass that duty to the callback it runs.
 */
#include "ui/MenuDialogs.h"

#include "online/framework/SkerraWrapper.h"
#include "progression/Localization.h"
#include "progression/SoundMgr.h"
#include "ui/PlaceholderMenu.h"
#include "ui/UIManager.h"

namespace MenuDialogs {

namespace {

std::string Text(const std::string& key) { return Localization::Instance().GetString(key); }

PopupScene* Push(PopupScene::PopupType type, const std::string& title, const std::string& text, Action confirm,
                 Action ok, Action opened) {
    // Without a UI manager nothing is shown and the actions are dropped, so a caller must not
    // count on them running.
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return nullptr;
    PopupScene* popup = ui->PushPopup(type, std::move(opened));
    // The cast also covers a refused push: a null popup casts to null, the content is skipped and
    // null goes back to the caller. A popup of another class is returned without text or actions.
    if (auto* dialog = dynamic_cast<PlaceholderPopup*>(popup)) {
        dialog->SetContent(title, text);
        dialog->SetActions(std::move(confirm), std::move(ok));
    }
    return popup;
}

}  // namespace

PopupScene* AskQuestion(const std::string& titleKey, const std::string& textKey, Action confirm) {
    return Push(PopupScene::PopupType::POPUP_QUESTION, Text(titleKey), Text(textKey), std::move(confirm), nullptr,
                nullptr);
}

PopupScene* ShowMessage(const std::string& titleKey, const std::string& textKey, Action ok, Action opened) {
    return ShowMessageText(Text(titleKey), Text(textKey), std::move(ok), std::move(opened));
}

PopupScene* ShowMessageText(const std::string& title, const std::string& text, Action ok, Action opened) {
    return Push(PopupScene::PopupType::POPUP_OK, title, text, nullptr, std::move(ok), std::move(opened));
}

void ShowNoInternet() {
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::ERROR);
    ShowMessage("ADS_ERROR_NO_INTERNET_TITLE", "ADS_ERROR_NO_INTERNET_DES");
}

void ShowError(const std::string& text) {
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::ERROR);
    ShowMessageText(Text("UI_ERROR"), text);
}

void ShowAdsError(Action opened, Action closed) {
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::ERROR);
    if (SkerraWrapper::Instance().IsOnline()) {
        ShowMessage("ADS_ERROR_NO_ADS_TITLE", "ADS_ERROR_NO_ADS_DES", std::move(closed), std::move(opened));
    } else {
        ShowMessage("ADS_ERROR_NO_INTERNET_TITLE", "ADS_ERROR_NO_INTERNET_DES", std::move(closed), std::move(opened));
    }
}

void WithFacebook(const void* key, std::function<bool()> alive, Action loggedIn,
                  std::function<void(const std::string&)> justLoggedIn) {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    ui->ShowLoading();
    // Looks the manager up again at each call, because the answers may come after the one fetched
    // above is gone.
    const auto hideLoading = [] {
        if (UIManager* manager = UIManager::Instance()) manager->HideLoading();
    };
    SkerraWrapper::Instance().CheckInternetStatus([=](bool online, SkerraWrapper::DateTime) {
        // Being offline is tested first, so its message appears even when the asking menu has
        // gone; a vanished menu with a connection ends silently.
        if (!online || !alive()) {
            hideLoading();
            if (!online) ShowNoInternet();
            return;
        }
        SkerraWrapper& wrapper = SkerraWrapper::Instance();
        if (wrapper.IsFacebookLoggedIn()) {
            // The loading screen is still up here, and hiding it is now up to loggedIn.
            loggedIn();
            return;
        }
        wrapper.RegisterFacebookLoginStatusChangedCallback(
            {key, [=](bool isLoggedIn, std::string error) {
                 // The answer to this log-in only: the handler goes with it.
                 SkerraWrapper::Instance().UnregisterFacebookLoginStatusChangedCallback({key, nullptr});
                 if (!error.empty()) {
                     hideLoading();
                     ShowError(Localization::Instance().GetString("UI_ERROR_DESCRIPTION"));
                 } else if (!isLoggedIn || !alive()) {
                     hideLoading();
                 } else {
                     // Reached only with an empty error, a successful log-in and a living menu; as
                     // above, the callback takes over the loading screen.
                     justLoggedIn(error);
                 }
             }});
        wrapper.ConnectFacebook(true);
    });
}

}  // namespace MenuDialogs
