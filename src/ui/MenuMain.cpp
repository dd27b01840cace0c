/*
 * Runs the main menu: it shows one shop hero at a time and turns the save, the network state and
 * the reward clocks into buttons, labels and advertising calls. Most changes meet in RefreshUI,
 * which rereads the managers and redraws, so handlers change a manager's state first and refresh
 * afterwards. Update drives what needs polling: the age message, the launch advertising and the
 * countdowns. Work that can outlive the menu, such as videos, coin showers and logins, holds a Ref
 * to it instead of a bare pointer. The ad callbacks registered while opening must be removed with
 * the same object and method pair.
 */
#include "ui/MenuMain.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Random.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/Coppa.h"
#include "online/framework/NewVersionScreen.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/AchievementMgr.h"
#include "progression/DailyRewardMgr.h"
#include "progression/FreeRewardMgr.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/Localization.h"
#include "progression/ShopMgr.h"
#include "progression/SoundMgr.h"
#include "progression/TextPlaceholder.h"
#include "progression/TrackingMgr.h"
#include "ui/FlyingCoinMgr.h"
#include "ui/MenuDialogs.h"
#include "ui/MenuParts.h"
#include "ui/MenuSoundOption.h"
#include "ui/UIManager.h"
#include "ui/UITouchManager.h"

REGISTER_UI_HANDLER(MenuMain, OnPlayPressed);
REGISTER_UI_HANDLER(MenuMain, OnBuyButtonPressed);
REGISTER_UI_HANDLER(MenuMain, OnShareButtonPressed);
REGISTER_UI_HANDLER(MenuMain, OnCharacterButtonClick);
REGISTER_UI_HANDLER(MenuMain, OnOptionsButtonClick);
REGISTER_UI_HANDLER(MenuMain, OnLeaderboardButtonClick);
REGISTER_UI_HANDLER(MenuMain, OnArchivementButtonClick);
REGISTER_UI_HANDLER(MenuMain, OnDailyRewardPressed);
REGISTER_UI_HANDLER(MenuMain, OnClaimFreeReward);
REGISTER_UI_HANDLER(MenuMain, OnWatchAdsButtonPressed);
REGISTER_UI_HANDLER(MenuMain, OnIGPButtonPressed);
REGISTER_UI_HANDLER(MenuMain, OnCharacterZoneClick);
REGISTER_UI_HANDLER(MenuMain, OnShowButtonClick);
REGISTER_UI_HANDLER(MenuMain, OnShowHiddenPressed);
REGISTER_UI_HANDLER(MenuMain, OnHiddenAnimFinish);
REGISTER_UI_HANDLER(MenuMain, ShowNextCharacter);
REGISTER_UI_HANDLER(MenuMain, ShowPreviousCharacter);

namespace {

bool AdsDisabled() { return GameSettingMgr::Instance().IsDisabledAds(); }

// With no Game yet the tutorial counts as unfinished, which keeps rewards and advertising shut
// during start-up.
bool TutorialDone() {
    const Game* game = Game::Instance();
    return game != nullptr && game->FinishBasicTutorial();
}

bool Online() { return SkerraWrapper::Instance().IsOnline(); }

bool VideoAvailable(const char* location) { return SkerraWrapper::Instance().IsIVAdsAvailable(location); }

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // the bytes of accented UTF-8 letters can be. It works byte by byte, so in the default C
    // locale such letters stay as they are.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A null object, or one without a Button, is passed over, so callers may hand in the result of a
// lookup untested.
void SetInteractable(engine::SceneObject* object, bool value) {
    if (auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr) {
        button->SetInteractable(value);
    }
}

// The label of a timed reward button: its first text below it.
engine::Text* Label(engine::SceneObject* button) {
    return button != nullptr ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// "hh:mm:ss", hours beyond 99 shown in full.
std::string Clock(double seconds) {
    // Rounding up keeps 00:00:00 for a wait that is really over: 0.2 seconds still reads 00:00:01.
    // Negative time is clamped to zero. For example 3661.2 becomes 3662, which prints as 01:01:02.
    const long long total = std::max(0LL, static_cast<long long>(std::ceil(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

}  // namespace

void MenuMain::ReadFields(const nlohmann::json& fields) {
    MenuScene::ReadFields(fields);
    // A missing or non-string field leaves GrayMaterial null, and a hero the player can't afford
    // then looks the same as one he can.
    if (const auto grey = fields.find("GrayMaterial"); grey != fields.end() && grey->is_string()) {
        GrayMaterial = engine::Resources::Load<engine::Material>(grey->get<std::string>());
    }
}

void MenuMain::Awake() {
    MenuScene::Awake();
    // OnCreateMenu looks up the last hero in this list, and the carousel index counts into it, so
    // it has to be filled before either is used.
    ShopMgr::Instance().GetAllCharacter(m_characterList);
    CharacterName = MenuParts::Find<engine::Text>(*this, "CharacterName");
    AchievementNotification = MenuParts::Find(*this, "AchievementNotification");
    AdsAvailableNotification = MenuParts::Find(*this, "AdsAvailableNotification");
    AchievementProgress = MenuParts::Find<engine::Text>(*this, "AchievementProgress");
    ButtonPlay = MenuParts::Find(*this, "ButtonPlay");
    ButtonBuy = MenuParts::Find(*this, "ButtonBuy");
    ButtonBuyImage = MenuParts::Find<engine::Image>(*this, "ButtonBuyImage");
    ButtonBuyIcon = MenuParts::Find<engine::Image>(*this, "ButtonBuyIcon");
    ShareBoard = MenuParts::Find(*this, "ShareBoard");
    ButtonClaim = MenuParts::Find(*this, "ButtonClaim");
    ButtonLeaderboard = MenuParts::Find(*this, "ButtonLeaderboard");
    watchAdsButton = MenuParts::Find(*this, "watchAdsButton");
    watchAdsText = MenuParts::Find(*this, "watchAdsText");
    DailyRewardCountDown = MenuParts::Find(*this, "DailyRewardCountDown");
    FreeRewardCountDown = MenuParts::Find(*this, "FreeRewardCountDown");
    IGPButton = MenuParts::Find(*this, "IGPButton");
    CharacterOrder = MenuParts::Find<engine::Text>(*this, "CharacterOrder");
    LeftMenu = MenuParts::Find(*this, "LeftMenu");
    RightMenu = MenuParts::Find(*this, "RightMenu");
}

// ---- life cycle ----

void MenuMain::OnCreateMenu() {
    // Arms the age check for this creation of the menu; CheckCoppa disarms it once it has looked.
    shouldCheckCoppa = true;
    m_IsShowHiddenMenu = false;
    UIManager* ui = UIManager::Instance();
    if (ui != nullptr) ui->ShowPurchaseTopbar();
    // The hero who began the last run stands in front again; the first hero of the shop before any run.
    const Game* game = Game::Instance();
    // Without a game the name is empty, and a name that isn't in the list falls back to index 0.
    // ShowCharacter accepts that index even for an empty list: it stores it and stops.
    const std::string last = game != nullptr ? game->GetStartPlayName() : std::string();
    const auto found = std::find(m_characterList.begin(), m_characterList.end(), last);
    ShowCharacter(found != m_characterList.end() ? static_cast<int>(found - m_characterList.begin()) : 0);
    if (ui != nullptr) ui->SetAllowScreenSleep(true);
    if (!AdsDisabled()) {
        SkerraWrapper::Instance().RegisterIVAdsAvailableCallback({this, &MenuMain::OnIVAdsAvailable});
    }
}

void MenuMain::OnDestroyMenu() {
    if (!AdsDisabled()) {
        SkerraWrapper::Instance().UnRegisterIVAdsAvailableCallback({this, &MenuMain::OnIVAdsAvailable});
    }
    // Covers a menu destroyed before OnStartCloseMenu ran. The flag tells whether the handler is
    // still registered, so it is removed once, by whichever of the two comes first.
    if (fullScreenHandlerOn) {
        SkerraWrapper::Instance().UnRegisterFullScreenAdFinishCallback({this, &MenuMain::OnFullScreenAdHide});
        fullScreenHandlerOn = false;
    }
}

void MenuMain::OnStartOpenMenu() {
    RefreshUI();
    // Update picks this up and runs TriggerAds when the online services are ready, which may be
    // many frames after the opening.
    shouldCheckAds = true;
    const bool tutorialDone = TutorialDone();
    MenuParts::SetActive(DailyRewardCountDown.Get(), tutorialDone);
    MenuParts::SetActive(FreeRewardCountDown.Get(), tutorialDone);
    // Both statics are shared by all main menus, so opening the menu again during the wait starts
    // no second routine. An opening before the tutorial is done leaves the flag set for a later
    // one.
    if (shouldcheckOpenRewardAtLaunch && tutorialDone && !launchRewardRoutine) {
        launchRewardRoutine = this;
        StartRoutine(OpenRewardAtLaunch());
    }
    // The menu can open several times in its life; the flag keeps the handler from being
    // registered twice.
    if (!AdsDisabled() && !fullScreenHandlerOn) {
        SkerraWrapper::Instance().RegisterFullScreenAdFinishCallback({this, &MenuMain::OnFullScreenAdHide});
        fullScreenHandlerOn = true;
    }
}

void MenuMain::OnStartCloseMenu() {
    MenuScene::OnStartCloseMenu();
    SkerraWrapper::Instance().HideBanner();
    if (fullScreenHandlerOn) {
        SkerraWrapper::Instance().UnRegisterFullScreenAdFinishCallback({this, &MenuMain::OnFullScreenAdHide});
        fullScreenHandlerOn = false;
    }
}

void MenuMain::OnFinishCloseMenu() {
    MenuScene::OnFinishCloseMenu();
    if (doJobAfterClose) {
        // The job is moved out and the member cleared before the call, so a job that sets a new
        // one isn't wiped out afterwards. The explicit nullptr is needed because a moved-from
        // std::function has no guaranteed state.
        const std::function<void()> job = std::move(doJobAfterClose);
        doJobAfterClose = nullptr;
        job();
    }
}

void MenuMain::OnMenuEnabled() {
    // This also clears timersStopped, so countdowns halted by a pause run again from here.
    RefreshRewardRemainTime();
    EnableWatchAdButton(VideoAvailable(MEDALS_VIDEO) && Online());
}

void MenuMain::OnGamePaused() {
    // In the background the clock may jump; the timers wait for the next refresh to count again.
    timersStopped = true;
    // Only the labels go to zero; dailyShown and freeShown keep their old values. The next refresh
    // overwrites both, so a wait that ended during the pause is redrawn there and not reported by
    // UpdateRewardTimers as having just run out.
    for (engine::SceneObject* button : {DailyRewardCountDown.Get(), FreeRewardCountDown.Get()}) {
        MenuParts::SetText(Label(button), Clock(0));
    }
}

// ---- every frame ----

void MenuMain::Update() {
    NewVersionScreen::NVSUpdate();
    CheckCoppa();
    FreeRewardMgr::Instance().CheckInitRewardTime();
    DailyRewardMgr::Instance().CheckInitRewardTime();
    const Game* game = Game::Instance();
    SkerraWrapper& online = SkerraWrapper::Instance();
    // The advertising waits until the boot loader is left, the version screen is finished and both
    // online services have started. Until then shouldCheckAds stays set and the test repeats each
    // frame.
    if (game != nullptr && !game->IsInBootLoader() && shouldCheckAds && NewVersionScreen::IsFinished() &&
        online.IsOrrinInit() && online.IsCRMInitialized()) {
        // Cleared before the call, since TriggerAds sets it again when a popup is in the way.
        // Clearing it afterwards would lose that retry.
        shouldCheckAds = false;
        TriggerAds();
        RefreshRewardRemainTime();
    }
    UpdateRewardTimers();
}

void MenuMain::LateUpdate() {
    const UITouchManager* touches = UITouchManager::Instance();
    if (touches == nullptr) return;
    // A left swipe brings the next hero, as if the row were pulled along by the finger. Both calls
    // wrap round at the ends of the list.
    if (touches->IsSwipeLeft()) {
        ShowNextCharacter();
    } else if (touches->IsSwipeRight()) {
        ShowPreviousCharacter();
    }
}

void MenuMain::TriggerAds() {
    if (AdsDisabled() || !TutorialDone()) return;
    const UIManager* ui = UIManager::Instance();
    if (ui != nullptr && ui->GetTopMenuType() == MenuType::POPUP) {
        shouldCheckAds = true;  // once the popup has gone
        return;
    }
    SkerraWrapper& online = SkerraWrapper::Instance();
    // The flag is static, so "launch" fires once per process however often the menu is rebuilt. It
    // is set only past the checks above, so a popup or an unfinished tutorial postpones the
    // pointcut instead of using it up.
    if (!isTriggerLaunchAd) {
        isTriggerLaunchAd = true;
        online.TriggerPointcut("launch");
    }
    online.TriggerPointcut("enter_section_main_menu_banner");
    // With a video at hand the button opens at once, if online. Otherwise one is requested here,
    // and OnIVAdsAvailable opens the button when it arrives.
    if (VideoAvailable(MEDALS_VIDEO)) {
        EnableWatchAdButton(Online());
    } else {
        online.TriggerPointcut(MEDALS_VIDEO);
    }
}

void MenuMain::CheckCoppa() {
    const UIManager* ui = UIManager::Instance();
    // Waits for the transition to end. The flag then falls before the country and message tests,
    // so the question is settled once per creation of the menu, whatever the answer.
    if (!shouldCheckCoppa || ui == nullptr || ui->IsInTransition()) return;
    shouldCheckCoppa = false;
    if (!Coppa::ShouldDisplayCoppaMessage()) return;
    // The age in the title is the country's: the localised text changes, whatever its key says.
    std::string title = MenuParts::Text("UI_POPUP_13YEARS_TITLE");
    if (Coppa::isEUCountry()) {
        // Replaces each "13", not just the first: "Under 13? 13+" becomes "Under 16? 16+". The
        // search resumes two characters on, behind the number just written, and a match is two
        // characters long, so that position can't pass the end of the text.
        for (std::size_t at = title.find("13"); at != std::string::npos; at = title.find("13", at + 2)) {
            title.replace(at, 2, "16");
        }
    }
    MenuDialogs::ShowMessageText(title, MenuParts::Text("UI_POPUP_13YEARS_TITLE_DECS"));
    RefreshUI();
}

engine::Routine MenuMain::OpenRewardAtLaunch() {
    // After the fixed delay the routine polls once a frame until the menus are still, the version
    // screen is finished, the daily reward manager is ready and the network is there. Offline it
    // simply goes on waiting.
    co_await engine::WaitSeconds{LAUNCH_REWARD_DELAY};
    const auto ready = [] {
        const UIManager* ui = UIManager::Instance();
        return ui != nullptr && !ui->IsInTransition() && NewVersionScreen::IsFinished() &&
               DailyRewardMgr::Instance().IsReady() && Online();
    };
    while (!ready()) co_await engine::NextFrame{};
    // Released before the flag is tested, so both ways out leave the slot free.
    launchRewardRoutine = nullptr;
    // Another opening may have done it meanwhile.
    if (!shouldcheckOpenRewardAtLaunch) co_return;
    // The one attempt is spent even when no reward is ready. Opening goes through the button's
    // handler, so its tutorial check applies here too.
    shouldcheckOpenRewardAtLaunch = false;
    if (DailyRewardMgr::Instance().IsRewardReady()) OnDailyRewardPressed();
}

// ---- the hero carousel ----

const std::string& MenuMain::ShownCharacter() const {
    // The static empty string gives the function something to return by reference when the shop
    // has no heroes. Otherwise the reference points into m_characterList and holds as long as the
    // list isn't changed.
    static const std::string none;
    return m_characterList.empty() ? none : m_characterList[static_cast<std::size_t>(m_characterStartIndex)];
}

// Callers keep the index inside the list; no range check is made here. It is stored first because
// ShownCharacter and RefreshUI both read it.
void MenuMain::ShowCharacter(int index) {
    m_characterStartIndex = index;
    if (m_characterList.empty()) return;
    const std::string& id = ShownCharacter();
    if (Game* game = Game::Instance()) game->CreatePlayerMenuController(id);
    TrackingMgr::Instance().SetSelectedCharacter(id);
    RefreshUI();
}

void MenuMain::ShowNextCharacter() {
    if (m_characterList.empty()) return;
    const int next = m_characterStartIndex + 1;
    // Wraps past the end: in a list of eight, index 7 gives next = 8, which becomes 0.
    ShowCharacter(next >= static_cast<int>(m_characterList.size()) ? 0 : next);
}

void MenuMain::ShowPreviousCharacter() {
    if (m_characterList.empty()) return;
    const int previous = m_characterStartIndex - 1;
    // The same the other way: index 0 gives -1, which becomes 7 in a list of eight.
    ShowCharacter(previous < 0 ? static_cast<int>(m_characterList.size()) - 1 : previous);
}

// ---- what the menu shows ----

void MenuMain::RefreshUI() {
    const std::string& id = ShownCharacter();
    // The inner Upper builds the key, so id "abc" looks up MC_NAME_ABC; the outer one capitalises
    // the translated name for display.
    MenuParts::SetText(CharacterName.Get(), Upper(MenuParts::Text("MC_NAME_" + Upper(id))));

    GameSave& save = GameSave::Instance();
    const bool coppa = Coppa::GetCoppaFlow() == Coppa::COPPA_FLOW::COPPA;
    // An unlocked hero keeps PLAY. For a locked one the order of the tests decides: sharing first,
    // then the daily reward's hero, then buying. Under the COPPA flow a share hero skips the first
    // test and ends as CLAIM or BUY.
    ButtonType type = ButtonType::PLAY;
    if (!save.IsCharacterUnlocked(id)) {
        const ShopMgr::ShopCharacterInfo* row = ShopMgr::Instance().GetShopCharacterByName(id);
        if (row != nullptr && row->UnlockType == ShopMgr::ShopCharacterInfo::UNLOCK_TYPE_SHARE && !coppa) {
            type = ButtonType::SHARE;
            engine::SceneObject* board = ShareBoard.Get();
            SetInteractable(board != nullptr ? board->FindDeep("ShareButton") : nullptr, Online());
        } else if (row != nullptr && row->Name == DailyRewardMgr::Instance().GetRewardCharacter()) {
            type = ButtonType::CLAIM;
            SetInteractable(ButtonClaim.Get(), TutorialDone());
        } else {
            type = ButtonType::BUY;
            // A hero without a shop row is shown at price 0, and OnBuyButtonPressed ignores a
            // press for him.
            const int price = row != nullptr ? row->UnlockPrice() : 0;
            engine::SceneObject* buy = ButtonBuy.Get();
            if (engine::SceneObject* priceText = buy != nullptr ? buy->FindDeep("Price") : nullptr) {
                MenuParts::SetText(priceText->GetComponent<engine::Text>(), MenuParts::Number(price));
            }
            // Matches the test in OnBuyButtonPressed: with a price of 500, 499 medals turn the
            // button grey and 500 don't. Setting null takes the grey off again when the next hero
            // is affordable.
            const bool shortOfMedals = save.MedalAmount() < price;
            for (engine::Image* image : {ButtonBuyImage.Get(), ButtonBuyIcon.Get()}) {
                if (image != nullptr) image->material = shortOfMedals ? GrayMaterial : nullptr;
            }
        }
    }
    SetActiveButton(type);

    // A column that Relayout has switched off comes back here as well, without waiting for the end
    // of the frame.
    for (engine::SceneObject* column : {LeftMenu.Get(), RightMenu.Get()}) {
        if (column != nullptr && !column->ActiveSelf()) column->SetActive(true);
    }
    if (engine::SceneObject* leaderboard = ButtonLeaderboard.Get()) {
        if (coppa) {
            leaderboard->SetActive(false);
        } else {
            // Only the step from hidden to shown asks for a new layout; otherwise each refresh
            // would make the whole column blink.
            if (!leaderboard->ActiveSelf()) {
                StartRoutine(Relayout(LeftMenu));
                leaderboard->SetActive(true);
            }
            SetInteractable(leaderboard, Online());
        }
    }

    AchievementMgr& achievements = AchievementMgr::Instance();
    // The notice depends on completed achievements, while the progress text is set whether or not
    // there are some.
    MenuParts::SetActive(AchievementNotification.Get(), achievements.IsHaveCompleteAchievement());
    MenuParts::SetText(AchievementProgress.Get(), achievements.GetProgressString());
    RefreshRewardRemainTime();
    EnableWatchAdButton(VideoAvailable(MEDALS_VIDEO) && Online());
    if (engine::SceneObject* video = watchAdsButton.Get()) {
        // Turning the ads off hides the button altogether, whereas a missing video or network just
        // disables it through EnableWatchAdButton.
        if (AdsDisabled()) {
            video->SetActive(false);
        } else if (!video->ActiveSelf()) {
            StartRoutine(Relayout(RightMenu));
            video->SetActive(true);
        }
    }
    // Unlocked heroes over heroes in the shop list, such as "3/12".
    MenuParts::SetText(CharacterOrder.Get(),
                       std::to_string(save.GetCharacterUnlockedNum()) + "/" + std::to_string(m_characterList.size()));
    MenuParts::SetActive(IGPButton.Get(), GameSettingMgr::Instance().IsEnableIGP());
    SetInteractable(IGPButton.Get(), Online());
}

// The four hero buttons exclude each other: each is switched by comparing with the one type, so
// showing one hides the other three. Going round this method would leave buttonType out of step
// with the screen.
void MenuMain::SetActiveButton(ButtonType type) {
    buttonType = type;
    if (engine::SceneObject* play = ButtonPlay.Get()) {
        play->SetActive(type == ButtonType::PLAY);
        if (auto* button = play->GetComponent<engine::Button>()) ActiveButton(*button, type == ButtonType::PLAY);
    }
    MenuParts::SetActive(ButtonBuy.Get(), type == ButtonType::BUY);
    MenuParts::SetActive(ShareBoard.Get(), type == ButtonType::SHARE);
    MenuParts::SetActive(ButtonClaim.Get(), type == ButtonType::CLAIM);
}

// The Ref is taken by value because a coroutine outlives the call; a reference parameter could
// dangle after the first wait. The column is fetched again on waking, as it may have been
// destroyed meanwhile.
engine::Routine MenuMain::Relayout(engine::Ref<engine::SceneObject> column) {
    // The column's layout places its buttons again when it comes back a frame later.
    MenuParts::SetActive(column.Get(), false);
    co_await engine::EndOfFrame{};
    MenuParts::SetActive(column.Get(), true);
}

void MenuMain::EnableWatchAdButton(bool enable) {
    engine::SceneObject* video = watchAdsButton.Get();
    // A hidden button is left alone, which keeps the notice and the text from appearing beside it
    // when ads are disabled.
    if (video == nullptr || !video->ActiveSelf()) return;
    MenuParts::SetActive(AdsAvailableNotification.Get(), enable);
    SetInteractable(video, enable);
    MenuParts::SetActive(watchAdsText.Get(), enable);
    if (enable) {
        engine::SceneObject* label = watchAdsText.Get();
        MenuParts::SetText(label != nullptr ? label->GetComponent<engine::Text>() : nullptr, MenuParts::Text("UI_WATCHAD"));
    }
}

void MenuMain::RefreshRewardRemainTime() {
    // Lets UpdateRewardTimers count again after a pause. The remaining times are stored here as
    // the new baseline, so that method compares with what this refresh has drawn.
    timersStopped = false;
    const DailyRewardMgr& daily = DailyRewardMgr::Instance();
    const FreeRewardMgr& free = FreeRewardMgr::Instance();
    dailyShown = daily.GetRemainSeconds();
    freeShown = free.GetRemainSeconds();
    ShowRewardTimer(DailyRewardCountDown.Get(), dailyShown, Online());
    // The free reward needs the network, an expired wait and a ready manager, and its button is
    // disabled otherwise. The daily timer's "claim" label depends on the network alone, and its
    // button isn't switched here.
    const bool freeReady = Online() && freeShown <= 0.0 && free.IsReady();
    SetInteractable(FreeRewardCountDown.Get(), freeReady);
    ShowRewardTimer(FreeRewardCountDown.Get(), freeShown, freeReady);
}

// Has three outcomes: 75 seconds left writes 00:01:15, an expired claimable reward writes the
// claim text, and an expired one that can't be claimed leaves the label as it was.
void MenuMain::ShowRewardTimer(engine::SceneObject* button, double remainSeconds, bool claimable) {
    if (remainSeconds > 0.0) {
        MenuParts::SetText(Label(button), Clock(remainSeconds));
    } else if (claimable) {
        MenuParts::SetText(Label(button), MenuParts::Text("UI_CLAIM"));
    }
}

void MenuMain::UpdateRewardTimers() {
    if (timersStopped) return;
    const double daily = DailyRewardMgr::Instance().GetRemainSeconds();
    const double free = FreeRewardMgr::Instance().GetRemainSeconds();
    // True just in the frame where a timer crosses zero: 0.01 before and -0.01 now counts, but the
    // next frame compares -0.01 with a lower value and doesn't. The starting value of -1 can't set
    // it off either.
    const bool ranOut = (dailyShown > 0.0 && daily <= 0.0) || (freeShown > 0.0 && free <= 0.0);
    dailyShown = daily;
    freeShown = free;
    if (daily > 0.0) MenuParts::SetText(Label(DailyRewardCountDown.Get()), Clock(daily));
    if (free > 0.0) MenuParts::SetText(Label(FreeRewardCountDown.Get()), Clock(free));
    // The loop above writes nothing once a wait is over, so a refresh is needed to replace the
    // last clock reading with the claim text.
    if (ranOut) {
        if (UIManager* ui = UIManager::Instance()) ui->RefreshUI();
    }
}

// ---- buttons ----

bool MenuMain::IsTopOfStack() const {
    const UIManager* ui = UIManager::Instance();
    return ui != nullptr && ui->GetTopMenu() == this;
}

void MenuMain::OnPlayPressed() {
    // Drops presses while another menu lies on top, and a repeated press once this one has left
    // the stack. It also proves that UIManager exists, which the direct call to PopMenu below
    // relies on.
    if (!IsTopOfStack()) return;
    if (!AdsDisabled() && TutorialDone()) {
        SkerraWrapper& online = SkerraWrapper::Instance();
        online.TriggerPointcut("enter_section_action_phase");
        // A revive video should be ready by the time the hero falls.
        if (!VideoAvailable(REVIVE_VIDEO)) online.TriggerPointcut(REVIVE_VIDEO);
    }
    TrackingMgr::Instance().LoadingTimes(TrackingEvents::TRACKING_ACTION_NAME_MAIN_MENU_REACH_ACTION_PHASE, 0.0);
    // The run is started from PopMenu's callback. The lambda captures nothing of the menu and
    // looks Game up afresh, so it doesn't matter whether the menu still exists by then.
    UIManager::Instance()->PopMenu([] {
        if (Game* game = Game::Instance()) game->StartRun();
    });
}

void MenuMain::OnBuyButtonPressed() {
    const ShopMgr::ShopCharacterInfo* row = ShopMgr::Instance().GetShopCharacterByName(ShownCharacter());
    if (row == nullptr) return;
    SoundMgr& sound = SoundMgr::Instance();
    // The balance is compared again at the press. After the unlock RefreshUI chooses the hero
    // button anew from the save, along with the unlocked count.
    if (GameSave::Instance().MedalAmount() >= row->UnlockPrice()) {
        sound.PlaySFX_UI(SoundDefine::UI::BUY_ITEM);
        ShopMgr::Instance().UnlockCharacterByMedal(row->Name);
        RefreshUI();
        return;
    }
    sound.PlaySFX_UI(SoundDefine::UI::ERROR);
    MenuDialogs::ShowMessage("UI_ERROR_MEDALS", "UI_NOT_ENOUGHT_MEDAL");
}

void MenuMain::OnShareButtonPressed() {
    const engine::Ref<MenuMain> self(this);
    // The first lambda reports whether the menu still exists; the two answers use self without a
    // test and depend on that one. Both end in the unlock, and the one that receives a string
    // records the connection and the inventory first.
    MenuDialogs::WithFacebook(
        this, [self] { return self.Get() != nullptr; }, [self] { self.Get()->UnlockShownCharacterByLogin(); },
        [self](const std::string& error) {
            TrackingMgr& tracking = TrackingMgr::Instance();
            tracking.ConnectToSocialNetwork(true, error);
            tracking.InventoryStatus(TrackingEvents::TRACKING_INVENTORY_TRIGGER_CONNECT_TO_SNS);
            self.Get()->UnlockShownCharacterByLogin();
        });
}

void MenuMain::UnlockShownCharacterByLogin() {
    // The loading screen goes first and without conditions, so a hero missing from the shop can't
    // leave the player stuck behind it.
    if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
    if (const ShopMgr::ShopCharacterInfo* row = ShopMgr::Instance().GetShopCharacterByName(ShownCharacter())) {
        ShopMgr::Instance().UnlockCharacterByLogin(row->Name);
    }
    RefreshUI();
}

void MenuMain::OnCharacterButtonClick() {
    if (UIManager* ui = UIManager::Instance()) ui->PushMenu(MenuType::MENU_CHARACTER);
}

void MenuMain::OnOptionsButtonClick() {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    ui->HidePurchaseTopbar();
    // The options menu is also used during a run, so it has to be told that it was opened from
    // here. The cast gives null if the push returned nothing or another type, and the setting is
    // then skipped.
    if (auto* options = dynamic_cast<MenuSoundOption*>(ui->PushMenu(MenuType::MENU_OPTIONS))) {
        options->SetIngameOptions(false);
    }
}

void MenuMain::OnLeaderboardButtonClick() {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    // The button's state dates from the last refresh, so the network is tested again. This comes
    // before the top bar is hidden; a refused press leaves the screen as it was.
    if (!Online()) {
        MenuDialogs::ShowNoInternet();
        return;
    }
    ui->HidePurchaseTopbar();
    ui->PushMenu(MenuType::MENU_LEADERBOARD);
}

void MenuMain::OnArchivementButtonClick() {
    if (UIManager* ui = UIManager::Instance()) ui->PushMenu(MenuType::MENU_ARCHIVEMENT);
}

void MenuMain::OnDailyRewardPressed() {
    UIManager* ui = UIManager::Instance();
    // OpenRewardAtLaunch calls this without a press, so the tutorial test can't be left to the
    // button's state.
    if (ui == nullptr || !TutorialDone()) return;
    ui->HidePurchaseTopbar();
    ui->PushMenu(MenuType::MENU_DAILY_REWARD);
}

void MenuMain::OnIGPButtonPressed() {
    if (Online()) {
        SkerraWrapper::Instance().ShowIGP();
    } else {
        MenuDialogs::ShowNoInternet();
    }
}

void MenuMain::OnCharacterZoneClick() {
    const Game* game = Game::Instance();
    PlayerMenuController* shown = game != nullptr ? game->GetPlayerMenuController() : nullptr;
    // Without a model on show the laugh is skipped together with its sound.
    if (shown == nullptr) return;
    shown->SetFaceType(Player::FaceType::LAUGH);
    SoundMgr::Instance().PlaySFX_Character(SoundDefine::CHARACTER::LAUGH, ShownCharacter());
}

void MenuMain::ToggleHiddenMenu() {
    if (engine::Animator* animator = m_Animator.Get()) {
        // The flag is read before it is flipped, so it names the state being left: false, as
        // OnCreateMenu sets it, triggers the opening. It flips even without an animator.
        animator->SetTrigger(m_IsShowHiddenMenu ? "CloseHiddenMenu" : "OpenHiddenMenu");
    }
    m_IsShowHiddenMenu = !m_IsShowHiddenMenu;
}

void MenuMain::OnBackPressed() {
    // Leaving the game hangs on the answer to this question; the back key by itself closes
    // nothing.
    MenuDialogs::AskQuestion("UI_EXIT_TITLE", "UI_EXIT_DESCRIPTION", [] {
        if (UIManager* ui = UIManager::Instance()) ui->Quit();
    });
}

// ---- the free reward ----

void MenuMain::OnClaimFreeReward() {
    if (!Online()) {
        MenuDialogs::ShowNoInternet();
        return;
    }
    FreeRewardMgr& free = FreeRewardMgr::Instance();
    const UIManager* ui = UIManager::Instance();
    SoundMgr& sound = SoundMgr::Instance();
    // The wait is checked again here because the button may still show an older state. The
    // transition test refuses a claim while menus are moving, before anything has been granted.
    if (free.IsReady() && free.GetRemainSeconds() <= 0.0 && ui != nullptr && !ui->IsInTransition()) {
        sound.PlaySFX_UI(SoundDefine::UI::CLAIM);
        // The grant, the next wait and the save are one step; an energy pack's medals are owed until its coins
        // land, so a game stopped meanwhile still pays them.
        if (const auto reward = free.Claim(engine::Random::Value())) {
            if (reward->kind == FreeRewardMgr::Reward::Kind::ENERGY_PACK) {
                ClaimEnergyPack(reward->medals);
            } else {
                ShowRewardPopup(MenuParts::Text("UI_REWARD_BOOSTER"));
            }
        }
        // Claiming has started the next wait, so the label must change from the claim text to the
        // new countdown.
        RefreshRewardRemainTime();
        SkerraWrapper::Instance().AskForNotificationPermission();
        return;
    }
    sound.PlaySFX_UI(SoundDefine::UI::ERROR);
    // A refused press with the wait already over means the label may be out of date, so it is
    // drawn again.
    if (free.GetRemainSeconds() <= 0.0) RefreshRewardRemainTime();
}

void MenuMain::ClaimEnergyPack(int medals) {
    // The medals are paid when the coins land, or when the shower goes before (the menu closed, a restart, the
    // scene unloaded): they are owed until then, and a kill meanwhile pays them at the next start. The menu's
    // part is skipped when the menu is gone.
    UIManager* ui = UIManager::Instance();
    FlyingCoinMgr* coins =
        ui != nullptr ? dynamic_cast<FlyingCoinMgr*>(ui->AddUIElement(FLYING_COINS, UIManager::ElementLayer::FRONT))
                      : nullptr;
    // With no coin element to animate, the medals are paid at once; otherwise the claim would stay
    // owed with nothing to settle it.
    if (coins == nullptr) {
        OnEnergyPackLanded(medals);
        return;
    }
    // Both the menu and the shower may be gone when the callback runs, so it captures Refs and
    // tests them instead of keeping the pointers.
    const engine::Ref<MenuMain> self(this);
    const engine::Ref<FlyingCoinMgr> shower(coins);
    coins->SetDestination(ui->GetTopbarPurchaseCoin());
    coins->StartFlying([self, shower, medals] {
        const FlyingCoinMgr* flown = shower.Get();
        MenuMain* menu = self.Get();
        // Either branch pays the medals through FreeRewardMgr, once. The menu's version adds the
        // coin's swelling and the popup, which make sense only if the coins really arrived.
        if (menu != nullptr && flown != nullptr && flown->HasLanded()) {
            menu->OnEnergyPackLanded(medals);
        } else {
            FreeRewardMgr::Instance().OnEnergyPackLanded(medals);
        }
    });
}

void MenuMain::OnEnergyPackLanded(int medals) {
    if (UIManager* ui = UIManager::Instance()) {
        engine::SceneObject* coin = ui->GetTopbarPurchaseCoin();
        if (auto* animator = coin != nullptr ? coin->GetComponent<engine::Animator>() : nullptr) {
            animator->SetTrigger("Swollen");
        }
    }
    // Paid before the popup is raised, so the medals don't depend on the player closing it. The
    // animation above is optional; a missing top bar or animator doesn't hold up the payment.
    FreeRewardMgr::Instance().OnEnergyPackLanded(medals);
    ShowRewardPopup(FillPlaceholder(MenuParts::Text("UI_REWARD_MEDALS"), MenuParts::Number(medals)));
}

void MenuMain::ShowRewardPopup(const std::string& text) {
    MenuDialogs::ShowMessageText(MenuParts::Text("UI_REWARD_POPUP"), text,
                                 [] { SkerraWrapper::Instance().AskForNotificationPermission(); });
}

// ---- the medals video and the advertising ----

void MenuMain::OnWatchAdsButtonPressed() {
    if (AdsDisabled()) return;
    SkerraWrapper& online = SkerraWrapper::Instance();
    // The video or the network can vanish after the button was enabled, so both are tested again
    // before the loading screen is raised.
    if (!online.IsOnline() || !online.IsIVAdsAvailable(MEDALS_VIDEO)) {
        MenuDialogs::ShowAdsError();
        return;
    }
    if (UIManager* ui = UIManager::Instance()) ui->ShowLoading();
    const engine::Ref<MenuMain> self(this);
    // The loading screen this request raised goes once, whichever of its answers comes first.
    auto loading = std::make_shared<bool>(true);
    // This closure is copied into three callbacks, and more than one may fire for a single video.
    // The shared flag is common to the copies, where a plain captured bool would be separate in
    // each. The rest may run repeatedly: it asks for a new video if none is left and sets the
    // button to match.
    const auto finish = [self, loading] {
        SkerraWrapper& wrapper = SkerraWrapper::Instance();
        const bool available = wrapper.IsIVAdsAvailable(MEDALS_VIDEO);
        if (!available) wrapper.TriggerPointcut(MEDALS_VIDEO);
        if (*loading) {
            *loading = false;
            if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
        }
        if (MenuMain* menu = self.Get()) menu->EnableWatchAdButton(available && wrapper.IsOnline());
    };
    SkerraWrapper::AdsIvPointcutRequest request(MEDALS_VIDEO, true);
    // The reward is queued before finish runs, and only on success. Name and amount come from the
    // answer, not from this menu.
    request.onIncentivizedAdReward = [finish](bool success, const std::string& name, int32_t amount,
                                              const std::string&) {
        // The menu stack credits it with its reward popup.
        if (success) SkerraWrapper::Instance().AddPendingReward(name, amount);
        finish();
    };
    request.onAdFinished = [finish](bool) { finish(); };
    request.onAdError = finish;
    // The request carries its callbacks with it, so they stay valid after this method returns.
    // None of them holds the menu itself, just the Ref inside finish.
    online.TriggerIVPointcut(std::move(request));
}

void MenuMain::OnIVAdsAvailable(std::string location, bool available) {
    // Reacts to good news about the medals video alone; other locations, such as the revive video,
    // are ignored. Disabling is left to RefreshUI and the video's own finish step.
    if (!AdsDisabled() && location == MEDALS_VIDEO && available) EnableWatchAdButton(true);
}

void MenuMain::OnFullScreenAdHide(bool /*is3rdPartyAd*/) {
    SkerraWrapper& online = SkerraWrapper::Instance();
    // The old banner is hidden before a new one is requested. The handler is removed when the menu
    // starts to close, so an ad ending later can't bring the banner back over another screen.
    online.HideBanner();
    online.TriggerPointcut("enter_section_main_menu_banner");
}
