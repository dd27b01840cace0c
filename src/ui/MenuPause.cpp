/*
 * Drives the pause screen of a run, where leaving always means a pop whose callback carries the
 * next step. Resume pops and then pushes the countdown menu; quit asks a question, reports the
 * run, pops and then restarts the game. Both callbacks are static, so they need nothing from the
 * menu being popped. Screen sleep is allowed when the menu is created and forbidden again on
 * resuming.
 */
#include "ui/MenuPause.h"

#include <algorithm>

#include "core/Game.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSettingMgr.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/MenuDialogs.h"
#include "ui/MenuParts.h"
#include "ui/MenuSoundOption.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(MenuPause, OnResumeButtonClick);
REGISTER_UI_HANDLER(MenuPause, OnSettingsPressed);
REGISTER_UI_HANDLER(MenuPause, OnQuitButtonClick);
REGISTER_UI_HANDLER(MenuPause, OnHomePressed);

namespace {

constexpr float MUSIC_FADE_TIME = 1.5f;

// Banners and interstitials belong to players past the basic tutorial whose campaign shows ads.
bool AdsAllowed() {
    // Without a game the answer is false, so neither pointcut of this menu is triggered.
    const Game* game = Game::Instance();
    return !GameSettingMgr::Instance().IsDisabledAds() && game != nullptr && game->FinishBasicTutorial();
}

}  // namespace

void MenuPause::Awake() {
    MenuScene::Awake();
    BestScore = MenuParts::Find<engine::Text>(*this, "BestScore");
}

void MenuPause::OnCreateMenu() {
    SoundMgr::Instance().StopEnvironmentSound(MUSIC_FADE_TIME);
    if (UIManager* ui = UIManager::Instance()) ui->SetAllowScreenSleep(true);
}

void MenuPause::OnStartOpenMenu() {
    if (AdsAllowed()) SkerraWrapper::Instance().TriggerPointcut("enter_section_IGM_banner");
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::GOO);
    UpdateBestScore();
}

void MenuPause::OnStartCloseMenu() {
    // The base call clears isMenuShow, which makes OnQuitButtonClick ignore presses while the menu
    // is closing.
    MenuScene::OnStartCloseMenu();
    // Asked without an AdsAllowed test, so a banner is taken down even if that answer changed
    // while the menu was up.
    SkerraWrapper::Instance().HideBanner();
}

void MenuPause::UpdateBestScore() {
    // The run in play may already beat the record; the record itself is only raised when the run ends.
    const Game* game = Game::Instance();
    const long long distance = game != nullptr ? static_cast<long long>(game->GetNormalRunDistance()) : 0;
    const long long best = RunRecord::Instance().Get(RecordElement::DISTANCE_BEST);
    // With a stored best of 1200 and a run standing at 1350 the line shows 1350; the stored record
    // is left as it is.
    MenuParts::SetText(BestScore.Get(), MenuParts::BestLine(std::max(best, distance)));
}

void MenuPause::OnResumeButtonClick() {
    if (UIManager* ui = UIManager::Instance()) ui->PopMenu(&MenuPause::ResumeGame);
}

void MenuPause::ResumeGame() {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    ui->PushMenu(MenuType::MENU_RESUME);
    ui->SetAllowScreenSleep(false);
}

void MenuPause::OnSettingsPressed() {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    // A refused push opens nothing.
    if (auto* options = dynamic_cast<MenuSoundOption*>(ui->PushMenu(MenuType::MENU_OPTIONS))) {
        // The cast gives null for a menu of another type as well as for a refused push, so the
        // mode is set only on a real MenuSoundOption.
        options->SetIngameOptions(true);
    }
}

void MenuPause::OnQuitButtonClick() {
    if (!isMenuShow) return;
    // The handler captures nothing, so it does not depend on this menu still existing when the
    // player answers.
    MenuDialogs::AskQuestion("UI_QUIT_TITLE", "UI_QUIT_DESCRIPTION", [] {
        TrackingMgr& tracking = TrackingMgr::Instance();
        tracking.SingleMissionPlayedEvent(TrackingEvents::TRACKING_RESULT_INTERRUPT,
                                          TrackingEvents::TRACKING_RESULT_PARAM_BACK_TO_MAIN_MENU_YES);
        tracking.Progression();
        if (AdsAllowed()) SkerraWrapper::Instance().TriggerPointcut("exit_section_IGM");
        if (UIManager* ui = UIManager::Instance()) ui->PopMenu(&MenuPause::BackToMain);
    });
}

void MenuPause::BackToMain() {
    Game::Unpause();
    if (Game* game = Game::Instance()) game->RestartGame(true);
}
