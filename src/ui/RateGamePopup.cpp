/*
 * Runs the rating request from opening to the saved answer. Opening refreshes the confirm button
 * from the network state; confirming checks the network again, records the choice and asks the
 * framework for the review page. Later, close, back and an online confirm all end in Leave, which
 * pops the menu, saves the flags and reports a put-off answer. isConfirmPressed tells Leave which
 * answer was given.
 */
#include "ui/RateGamePopup.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/CustomButton.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(RateGamePopup, OnConfirmPressed);
REGISTER_UI_HANDLER(RateGamePopup, OnLaterPressed);
REGISTER_UI_HANDLER(RateGamePopup, OnClosePressed);
REGISTER_UI_HANDLER(RateGamePopup, OnToggleChange);

void RateGamePopup::ReadFields(const nlohmann::json& fields) {
    PopupScene::ReadFields(fields);
    dontShowPath = ui_binding::ReadString(fields, "dontShow");
    confirmPath = ui_binding::ReadString(fields, "buttonConfirm");
}

void RateGamePopup::Awake() {
    PopupScene::Awake();
    dontShow = ui_binding::FindComponent<engine::Toggle>(Owner(), dontShowPath, "RateGamePopup");
    buttonConfirm = ui_binding::FindComponent<CustomButton>(Owner(), confirmPath, "RateGamePopup");
}

void RateGamePopup::OnStartOpenMenu() {
    PopupScene::OnStartOpenMenu();
    RefreshUI();
}

void RateGamePopup::RefreshUI() {
    // The state is taken when this runs, so a connection lost afterwards leaves the button as it
    // was; OnConfirmPressed therefore asks again.
    if (CustomButton* button = buttonConfirm.Get()) button->SetEnable(SkerraWrapper::Instance().IsOnline());
}

void RateGamePopup::OnConfirmPressed() {
    if (!SkerraWrapper::Instance().IsOnline()) {
        // The store cannot be reached: say so over the popup, which stays for a later try.
        if (UIManager* ui = UIManager::Instance()) {
            const Localization& texts = Localization::Instance();
            ui->ShowOKPopup(texts.GetString("ADS_ERROR_NO_INTERNET_TITLE"),
                            texts.GetString("ADS_ERROR_NO_INTERNET_DES"), SoundDefine::UI::ERROR);
        }
        return;
    }
    // Set before Leave, which would otherwise report the same answer as put off too.
    isConfirmPressed = true;
    TrackingMgr::Instance().RateTheGame(TrackingEvents::TRACKING_RATE_OPTIONS_YES_REDIRECTED_TO_SHOP);
    SkerraWrapper::Instance().ShowGameReviewCustomURL();
    Leave();
}

void RateGamePopup::OnLaterPressed() { Leave(); }

void RateGamePopup::OnClosePressed() { Leave(); }

void RateGamePopup::OnBackPressed() { Leave(); }

void RateGamePopup::OnToggleChange() { SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::CLICK_BUTTON); }

void RateGamePopup::Leave() {
    UIManager* ui = UIManager::Instance();
    // While the stack is busy the pop would be dropped; the answer waits with it, so it is told only once.
    if (ui == nullptr || ui->IsInTransition()) return;
    ui->PopMenu();

    GameSave& save = GameSave::Instance();
    if (save.FirstRatePopup()) save.SetFirstRatePopup(false);
    // A missing toggle counts as off. This line only sets the flag, so leaving with the toggle off
    // does not clear an earlier one.
    if (const engine::Toggle* toggle = dontShow.Get(); toggle != nullptr && toggle->IsOn()) save.SetIsRated(true);
    // One write covers both flags.
    save.Save();
    if (!isConfirmPressed) TrackingMgr::Instance().RateTheGame(TrackingEvents::TRACKING_RATE_OPTIONS_LATER_);
}
