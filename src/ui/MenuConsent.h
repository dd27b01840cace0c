#pragma once

#include "ui/MenuScene.h"

// The first menu of a fresh install: links to the legal pages, and an accept button that records the consent
// and goes on to the main menu. It can only be left by accepting.
class MenuConsent : public MenuScene {
public:
    // The preference that says the player has accepted; once it holds 1 the game opens on the main menu.
    static constexpr const char* CONSENT_KEY = "isShowedConsent";

    enum class LegalPage { PRIVACY_POLICY, TERMS_OF_USE, EULA };

    MenuType GetMenuType() const override { return MenuType::MENU_CONSENT; }
    // There is nowhere to go back to: the platform's cannot-go-back notice, and the menu stays.
    void OnBackPressed() override;
    // The new-version check advances while the first menu is up.
    void Update() override;
    // The consent stands for the whole game on a first start: no run's bars under it.
    void OnCreateMenu() override;
    void OnDestroyMenu() override;

    void OnPolicyPressed();
    void OnTermOfUsePressed();
    void OnAgreementPressed();
    void OnAcceptPressed();
    void PlayToggleSound();

    // Shared with the age gate: the page through the online facade when online, else the no-internet dialog.
    static void OpenLegalPage(LegalPage page);
    // Shared with the age gate: the menu goes and the main menu comes, under one loading indicator.
    static void LeaveToMainMenu();
    // Whether a press on this menu may act: only while it is the menu shown and no transition runs, so a
    // second press cannot start a second hand-over whose pop would be dropped.
    static bool AcceptsPress(const MenuScene& menu);

private:
    bool leavingToMainMenu = false;  // accepted: the main menu uncovers the run's bars once it is open
};

REGISTER_COMPONENT(MenuConsent);
