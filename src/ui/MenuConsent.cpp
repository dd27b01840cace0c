/*
 * Answers the presses of the consent menu and hands over to the main menu. The page and accept
 * presses first pass AcceptsPress; a page press then ends in OpenLegalPage, while accepting stores
 * the consent and calls LeaveToMainMenu. The run's bars are covered when the menu is created, and
 * leavingToMainMenu decides whether OnDestroyMenu or the end of the hand-over uncovers them.
 */
#include "ui/MenuConsent.h"

#include "engine/platform/Prefs.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/NewVersionScreen.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/Localization.h"
#include "progression/SoundMgr.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(MenuConsent, OnPolicyPressed);
REGISTER_UI_HANDLER(MenuConsent, OnTermOfUsePressed);
REGISTER_UI_HANDLER(MenuConsent, OnAgreementPressed);
REGISTER_UI_HANDLER(MenuConsent, OnAcceptPressed);
REGISTER_UI_HANDLER(MenuConsent, PlayToggleSound);

void MenuConsent::OnBackPressed() { SkerraWrapper::ShowCannotGoBack(); }

void MenuConsent::Update() { NewVersionScreen::NVSUpdate(); }

void MenuConsent::OnCreateMenu() {
    if (UIManager* ui = UIManager::Instance()) ui->SetRunBarsCovered(true);
}

void MenuConsent::OnDestroyMenu() {
    // Uncovering here during a hand-over would show the bars in the gap between this menu's pop
    // and the main menu's opening.
    if (leavingToMainMenu) return;
    if (UIManager* ui = UIManager::Instance()) ui->SetRunBarsCovered(false);
}

bool MenuConsent::AcceptsPress(const MenuScene& menu) {
    const UIManager* ui = UIManager::Instance();
    return ui != nullptr && menu.IsMenuShow() && !ui->IsInTransition();
}

void MenuConsent::OpenLegalPage(LegalPage page) {
    SkerraWrapper& online = SkerraWrapper::Instance();
    if (online.IsOnline()) {
        switch (page) {
            case LegalPage::PRIVACY_POLICY: online.ShowPrivacyPolicy(true); break;
            case LegalPage::TERMS_OF_USE: online.ShowTermsOfUse(true); break;
            case LegalPage::EULA: online.ShowEULA(true); break;
        }
        return;
    }
    if (UIManager* ui = UIManager::Instance()) {
        const Localization& loc = Localization::Instance();
        ui->ShowOKPopup(loc.GetString("ADS_ERROR_NO_INTERNET_TITLE"), loc.GetString("ADS_ERROR_NO_INTERNET_DES"),
                        SoundDefine::UI::ERROR);
    }
}

void MenuConsent::LeaveToMainMenu() {
    // Being static, this finds the menu to leave as the manager's top one. If that is not a
    // MenuConsent, the cast below gives null and no flag is set, but the hand-over still runs. The
    // flag has to be set before the pop, because OnDestroyMenu reads it.
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    ui->ShowLoading();
    // The run's bars stay covered until the main menu is open: it shows its own bar in their place.
    if (auto* consent = dynamic_cast<MenuConsent*>(ui->GetTopMenu())) consent->leavingToMainMenu = true;
    // The push starts from the pop's callback, and the loading indicator goes in the push's
    // callback, which keeps the steps in order. The callbacks capture nothing and fetch the
    // manager again, so they do not depend on the popped menu still existing.
    ui->PopMenu([] {
        if (UIManager* manager = UIManager::Instance()) {
            manager->PushMenu(MenuType::MENU_MAIN, [] {
                if (UIManager* after = UIManager::Instance()) {
                    after->HideLoading();
                    after->SetRunBarsCovered(false);
                }
            });
        }
    });
}

void MenuConsent::OnPolicyPressed() {
    if (AcceptsPress(*this)) OpenLegalPage(LegalPage::PRIVACY_POLICY);
}

void MenuConsent::OnTermOfUsePressed() {
    if (AcceptsPress(*this)) OpenLegalPage(LegalPage::TERMS_OF_USE);
}

void MenuConsent::OnAgreementPressed() {
    if (AcceptsPress(*this)) OpenLegalPage(LegalPage::EULA);
}

void MenuConsent::OnAcceptPressed() {
    if (!AcceptsPress(*this)) return;
    engine::Prefs::SetInt(CONSENT_KEY, 1);
    // Written through at once: a game killed on the main menu must not ask again.
    engine::Prefs::Save();
    LeaveToMainMenu();
}

void MenuConsent::PlayToggleSound() { SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::CLICK_BUTTON, false, false); }
