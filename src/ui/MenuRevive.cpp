/*
 * Offers a revive for medals or for a rewarded video and turns whichever event comes first into a
 * single answer for the game. The buttons, the countdown and the video handlers all end in
 * RevivePlayer or SkipRevive, which do nothing once an answer is stored. TryAnswer then pops the
 * menu, and Update repeats it until the UI manager can take the pop; the game learns the choice in
 * the pop's callback. While a video is asked for, isMenuShow is false, which holds both the
 * countdown and the buttons.
 */
#include "ui/MenuRevive.h"

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/Localization.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"
#include "progression/TextPlaceholder.h"
#include "progression/TrackingMgr.h"
#include "ui/MenuDialogs.h"
#include "ui/MenuParts.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(MenuRevive, OnContinousButtonPress);
REGISTER_UI_HANDLER(MenuRevive, OnWatchVideoButtonPress);
REGISTER_UI_HANDLER(MenuRevive, OnSkipButtonPressed);

namespace {

constexpr float MUSIC_FADE_TIME = 1.5f;

// Without a game the distance is 0, so the menu can still fill its texts.
int RunDistance() {
    const Game* game = Game::Instance();
    return game != nullptr ? static_cast<int>(game->GetNormalRunDistance()) : 0;
}

}  // namespace

void MenuRevive::ReadFields(const nlohmann::json& fields) {
    MenuScene::ReadFields(fields);
    // The current value doubles as the default, so an absent field keeps the one from the class,
    // such as 3 seconds here.
    popUpCountDown = fields.value("popUpCountDown", popUpCountDown);
    videoRewardGrace = fields.value("videoRewardGrace", videoRewardGrace);
    videoTimeout = fields.value("videoTimeout", videoTimeout);
    if (const auto grey = fields.find("GrayMaterial"); grey != fields.end() && grey->is_string()) {
        GrayMaterial = engine::Resources::Load<engine::Material>(grey->get<std::string>());
    }
}

void MenuRevive::Awake() {
    MenuScene::Awake();
    countdown.m_CountdownPanel = MenuParts::Find(*this, "m_CountdownPanel");
    countdown.tick = [] { SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::COUNTDOWN); };
    watchVideoButton = MenuParts::Find(*this, "watchVideoButton");
    currencyButton = MenuParts::Find(*this, "currencyButton");
    buttonsLayout = MenuParts::Find(*this, "buttonsLayout");
    MedalsToReviveText = MenuParts::Find<engine::Text>(*this, "MedalsToReviveText");
    ResultDistance = MenuParts::Find<engine::Text>(*this, "ResultDistance");
    ResultText = MenuParts::Find<engine::Text>(*this, "ResultText");
    ButtonMedalsImage = MenuParts::Find<engine::Image>(*this, "ButtonMedalsImage");
    ButtonMedalsIcon = MenuParts::Find<engine::Image>(*this, "ButtonMedalsIcon");
}

void MenuRevive::OnCreateMenu() {
    SoundMgr::Instance().StopEnvironmentSound(MUSIC_FADE_TIME);
    if (UIManager* ui = UIManager::Instance()) ui->ShowPurchaseTopbar();
    // The count is only set up here; Update steps it once isMenuShow is true, so the opening
    // animation takes nothing from the player's time.
    countdown.Start(popUpCountDown);
    UpdateEncourageText();
}

void MenuRevive::UpdateEncourageText() {
    const int distance = RunDistance();
    const int best = RunRecord::Instance().Get(RecordElement::DISTANCE_BEST);
    MenuParts::SetText(ResultDistance.Get(), MenuParts::DistanceLine(distance));
    // A tie takes the record line. With a best of 900, a run of 850 gives UI_LOSE with 50, a run
    // of 900 gives UI_LOSE_BEATRECORD with 0, and a run of 950 gives that line with 50.
    const bool behind = distance < best;
    const std::string line = MenuParts::Text(behind ? "UI_LOSE" : "UI_LOSE_BEATRECORD");
    MenuParts::SetText(ResultText.Get(), FillPlaceholder(line, MenuParts::Number(behind ? best - distance : distance - best)));
}

void MenuRevive::OnStartOpenMenu() {
    // The button is chosen in this same call, before the routine's end-of-frame wait can bring the
    // layout back.
    StartRoutine(RefreshLayout());
    const GameSettingMgr& settings = GameSettingMgr::Instance();
    // One button is offered, not both: the video needs an available ad and both ad settings in its
    // favour, and otherwise the player is asked for medals.
    if (SkerraWrapper::Instance().IsIVAdsAvailable(VIDEO_LOCATION) && !settings.IsDisabledAdOnReviveRun() &&
        !settings.IsDisabledAds()) {
        InitializeAdsButton();
    } else {
        InitializeCurrencyButton();
    }
    // The banner depends on the general ad setting alone, so it can also accompany the medal
    // offer.
    if (!settings.IsDisabledAds()) SkerraWrapper::Instance().TriggerPointcut("enter_section_revive_banner");
}

engine::Routine MenuRevive::RefreshLayout() {
    // The layout places its buttons again when it comes back after a frame, with only the chosen one shown.
    MenuParts::SetActive(buttonsLayout.Get(), false);
    co_await engine::EndOfFrame{};
    MenuParts::SetActive(buttonsLayout.Get(), true);
}

void MenuRevive::InitializeAdsButton() {
    MenuParts::SetActive(watchVideoButton.Get(), true);
    MenuParts::SetActive(currencyButton.Get(), false);
}

void MenuRevive::InitializeCurrencyButton() {
    const Game* game = Game::Instance();
    // The cost is worked out when the menu opens and kept, so OnContinousButtonPress charges the
    // price that was shown even if the settings change meanwhile.
    medalsNeedToRevive = GameSettingMgr::Instance().GetReviveCost(game != nullptr ? game->GetReviveNumber() : 0);
    MenuParts::SetText(MedalsToReviveText.Get(), MenuParts::Number(medalsNeedToRevive));
    // Having exactly the cost is enough: with a cost of 10, a balance of 9 is short and 10 is not,
    // which agrees with the test made on the press.
    const bool shortOfMedals = GameSave::Instance().MedalAmount() < medalsNeedToRevive;
    for (engine::Image* image : {ButtonMedalsIcon.Get(), ButtonMedalsImage.Get()}) {
        // Assigned in both cases, so a menu opened again after medals were gained loses its gray
        // material.
        if (image != nullptr) image->material = shortOfMedals ? GrayMaterial : nullptr;
    }
    MenuParts::SetActive(currencyButton.Get(), true);
    MenuParts::SetActive(watchVideoButton.Get(), false);
}

void MenuRevive::Update() {
    // Repeats a pop that was held back by a transition or by another menu on top; without a stored
    // answer it does nothing.
    TryAnswer();
    if (waitingForVideo) WaitForVideo();
    // Game time, and only while the player can act: the count stands still under a popup, while a video is
    // asked for and when the game stands still.
    if (isMenuShow && !answer && countdown.Step(engine::Time::DeltaTime())) SkipRevive();
}

void MenuRevive::OnContinousButtonPress() {
    // isMenuShow is also false during a video request, so medals cannot be spent while a reward is
    // pending.
    if (!isMenuShow || answer) return;
    GameSave& save = GameSave::Instance();
    if (save.MedalAmount() >= medalsNeedToRevive) {
        // The cost is taken before RevivePlayer stores the answer, and that answer stops a second
        // press at the guard above, so one revive is paid for once. A balance of 12 with a cost of
        // 5 leaves 7.
        save.SetMedalAmount(save.MedalAmount() - medalsNeedToRevive);
        SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::BUY_ITEM);
        RevivePlayer();
        TrackingMgr::Instance().CurrencySpent(TrackingEvents::TRACKING_ITEM_NAME_REVIVE, medalsNeedToRevive,
                                              TrackingEvents::TRACKING_SPEND_ACTION_BUY,
                                              TrackingEvents::TRACKING_SCREEN_CONTINUE, 0);
        return;
    }
    // The gray button can still be pressed. A press without enough medals leaves the balance and
    // the answer untouched, so the player can still decide afterwards.
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::ERROR);
    // The game stands still while the player reads why; the menu's count stands still with it.
    MenuDialogs::ShowMessage("UI_ERROR_MEDALS", "UI_NOT_ENOUGHT_MEDAL", [] { Game::Unpause(); },
                             [] { Game::Pause(); });
}

void MenuRevive::OnWatchVideoButtonPress() {
    if (!isMenuShow || answer) return;
    SkerraWrapper& online = SkerraWrapper::Instance();
    // Asked again because the video may have gone since the menu opened. The early return leaves
    // the menu unanswered and its button in place.
    if (!online.IsOnline() || !online.IsIVAdsAvailable(VIDEO_LOCATION)) {
        MenuDialogs::ShowAdsError();
        return;
    }
    MenuParts::SetActive(watchVideoButton.Get(), false);
    // Holds the countdown and the other buttons. It is not raised again afterwards, because each
    // outcome of the request stores an answer and so leads to the menu's pop.
    isMenuShow = false;
    if (UIManager* ui = UIManager::Instance()) ui->ShowLoading();
    // The request's state is reset before it is triggered, so a handler called straight from
    // TriggerIVPointcut would not have its result overwritten.
    hasAdsResult = false;
    waitingForVideo = true;
    videoWaited = 0.0f;
    finishedWithoutReward.reset();

    // The framework may answer after the menu has gone; the handlers then do nothing.
    const engine::Ref<MenuRevive> self(this);
    const auto menu = [self]() -> MenuRevive* { return self.Get(); };
    // The reward may come after the video has closed: the framework is asked to wait for it, and a close
    // without reward only declines once a short grace has passed.
    SkerraWrapper::AdsIvPointcutRequest request(VIDEO_LOCATION, true);
    // This is the one handler that can report success; errors and both time limits pass false.
    request.onIncentivizedAdReward = [menu](bool success, const std::string&, int32_t, const std::string&) {
        if (MenuRevive* revive = menu()) revive->FinishWatchVideo(success);
    };
    request.onAdError = [menu] {
        if (MenuRevive* revive = menu()) revive->FinishWatchVideo(false);
    };
    // Closing starts the grace clock at zero and does so once, so a repeated close cannot prolong
    // the wait. A close after the result has been handled changes nothing.
    request.onAdFinished = [menu](bool) {
        MenuRevive* revive = menu();
        if (revive != nullptr && !revive->hasAdsResult && !revive->finishedWithoutReward) {
            revive->finishedWithoutReward = 0.0f;
        }
    };
    online.TriggerIVPointcut(std::move(request));
}

// Runs two separate clocks, one for the grace after a close and one for a request without an
// answer. With the default fields a closed video declines after 2 seconds and a silent request
// after 15.
void MenuRevive::WaitForVideo() {
    if (hasAdsResult) {
        waitingForVideo = false;
        return;
    }
    // Unscaled time lets both limits run out even while game time stands still.
    const float step = engine::Time::UnscaledDeltaTime();
    if (finishedWithoutReward) {
        *finishedWithoutReward += step;
        if (*finishedWithoutReward >= videoRewardGrace) FinishWatchVideo(false);
        return;
    }
    // A request nobody answers must not hold the run behind the loading screen; a video on screen is an answer
    // still coming.
    if (SkerraWrapper::Instance().IsAdsOnScreen()) return;
    // Frames with an ad on screen never reach this line. After 10 seconds of waiting and a
    // 30-second ad the clock still reads 10, which leaves 5 of the default 15.
    videoWaited += step;
    if (videoWaited >= videoTimeout) FinishWatchVideo(false);
}

void MenuRevive::FinishWatchVideo(bool success) {
    // The first result wins: a reward that arrives after the time limit has declined no longer
    // revives. The request for the next video below lies outside this guard and runs on each call.
    if (!hasAdsResult) {
        hasAdsResult = true;
        waitingForVideo = false;
        if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
        if (success) {
            // Counted only when a reward was granted; a revive paid in medals does not pass
            // through here.
            GameSettingMgr::Instance().IncreaseAdsPerRevive();
            RevivePlayer();
        } else {
            SkipRevive();
        }
    }
    // The next player should find a video ready.
    SkerraWrapper& online = SkerraWrapper::Instance();
    if (!online.IsIVAdsAvailable(VIDEO_LOCATION)) online.TriggerPointcut(VIDEO_LOCATION);
}

void MenuRevive::OnSkipButtonPressed() {
    // The back key takes this path too. The countdown and the video go straight to SkipRevive,
    // which tests only the answer, since isMenuShow is already false when a video fails.
    if (!isMenuShow || answer) return;
    SkipRevive();
}

void MenuRevive::RevivePlayer() {
    // Tested before the top bar, the record and the music are touched, so a second call cannot
    // count another revive.
    if (answer) return;
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowIngameTopbar();
        ui->SetDashbarActive(true);
    }
    RunRecord::Instance().Add(RecordElement::REVIVE, 1);
    SoundMgr::Instance().PlayEnvironmentSound(MUSIC_FADE_TIME);
    Answer(true);
}

void MenuRevive::SkipRevive() {
    if (answer) return;
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::END_AP);
    Answer(false);
}

// Clearing isMenuShow keeps the countdown and the buttons still while the pop may have to wait.
// The first try is made at once, and Update makes the later ones.
void MenuRevive::Answer(bool revive) {
    answer = revive;
    isMenuShow = false;
    TryAnswer();
}

void MenuRevive::TryAnswer() {
    UIManager* ui = UIManager::Instance();
    // Here answer means that a choice exists and answered that it has been handed to the UI
    // manager. The pop names no menu, so this one must be on top, or another would be closed in
    // its place.
    if (!answer || answered || ui == nullptr || ui->IsInTransition() || ui->GetTopMenu() != this) return;
    // Set before the pop, so that neither a nested call nor the next Update can pop a second time.
    answered = true;
    // Copied into the callback by value, so telling the game does not need the menu to outlive its
    // pop.
    const bool revive = *answer;
    ui->PopMenu([revive] {
        if (Game* game = Game::Instance()) game->SetRevivable(revive);
    });
}

void MenuRevive::OnStartCloseMenu() {
    MenuScene::OnStartCloseMenu();
    SkerraWrapper::Instance().HideBanner();
    // Undoes the ShowPurchaseTopbar made in OnCreateMenu, whichever way the menu was answered.
    if (UIManager* ui = UIManager::Instance()) ui->HidePurchaseTopbar();
}
