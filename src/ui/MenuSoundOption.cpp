/*
 * Drives the options screen as a thin layer over the sound, save, localisation and online
 * managers. Slider and button events arrive through the handlers registered below, go on to those
 * managers, and the matching icon or text is then redrawn. OnCreateMenu takes a pause and the test
 * sounds' pack; flags remember what is held, so a close followed by the object's destruction gives
 * the pause back just once. A chosen language is saved at once, but it is OnHomeButtonPressed that
 * puts it into effect here, when the screen is left towards the main menu. A Facebook press runs
 * through an internet check, a registered callback and a connect call, with the loading screen up
 * meanwhile.
 */
#include "ui/MenuSoundOption.h"

#include "core/Game.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "online/framework/Coppa.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/AchievementMgr.h"
#include "progression/FontSettingMgr.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/Localization.h"
#include "progression/MiniMissionMgr.h"
#include "progression/ShopMgr.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/CustomButton.h"
#include "ui/IconOnOff.h"
#include "ui/MenuDialogs.h"
#include "ui/MenuParts.h"
#include "ui/UIBinding.h"
#include "ui/UIManager.h"

REGISTER_UI_HANDLER(MenuSoundOption, OnMusicSlicerChanged);
REGISTER_UI_HANDLER(MenuSoundOption, OnSoundSlicerChanged);
REGISTER_UI_HANDLER(MenuSoundOption, OnMusicSlicerDragEnded);
REGISTER_UI_HANDLER(MenuSoundOption, OnSoundSlicerDragEnded);
REGISTER_UI_HANDLER(MenuSoundOption, ShowNextLanguage);
REGISTER_UI_HANDLER(MenuSoundOption, ShowPreviousLanguage);
REGISTER_UI_HANDLER(MenuSoundOption, OnVibrationPressed);
REGISTER_UI_HANDLER(MenuSoundOption, OnFacebookButtonClick);
REGISTER_UI_HANDLER(MenuSoundOption, OnLikeButtonPressed);
REGISTER_UI_HANDLER(MenuSoundOption, OnSupportButtonClick);
REGISTER_UI_HANDLER(MenuSoundOption, OnCreditsButtonClick);
REGISTER_UI_HANDLER(MenuSoundOption, OnHomeButtonPressed);
REGISTER_UI_HANDLER(MenuSoundOption, OnPlayButtonPressed);
REGISTER_UI_HANDLER(MenuSoundOption, OnBackButtonPressed);

namespace {

// Loaded in OnCreateMenu and unloaded in OnDestroyMenu, so both must use the same name.
constexpr const char* TEST_PACK = "Menu_Test";

// In the order of the game's language numbers: the stored setting is an index into this list.
struct LanguageEntry {
    // The last part of the sprite's path: "German" loads "Sprites/UI/Flags/German".
    const char* flag;
    // Shown as it stands, without passing through the localisation.
    const char* name;
};
// Setting 2 means German, so a row moved or inserted in the middle would change what existing
// saves mean. LANGUAGE_COUNT has to grow with the rows: an entry without a row holds null
// pointers, which Awake cannot turn into strings.
constexpr LanguageEntry LANGUAGES[MenuSoundOption::LANGUAGE_COUNT] = {
    {"English", "English"},    {"French", "Français"},     {"German", "Deutsch"},   {"Spanish", "Español"},
    {"Russian", "Русский"},    {"Indonesian", "Bahasa Indonesia"}, {"Vietnamese", "Tiếng Việt"},
    {"Thai", "Thai"},          {"Korean", "Korean"},        {"Chinese", "Chinese"},
};

}  // namespace

// Binds the screen's parts by object name and brings the sliders and their icons in line with the
// stored volumes. The saved language and the vibration state are read later, in OnCreateMenu.
void MenuSoundOption::Awake() {
    MenuScene::Awake();
    soundTestSFX = {"sfx_soldier_shoot_1", false, false};
    soundTestMusic = {"m_lose", false, false};

    musicSlider = MenuParts::Find<engine::Slider>(*this, "musicSlider");
    SFXSlider = MenuParts::Find<engine::Slider>(*this, "SFXSlider");
    MenuAbout = MenuParts::Find(*this, "MenuAbout");
    MenuOptions = MenuParts::Find(*this, "MenuOptions");
    LanguageFlag = MenuParts::Find<engine::Image>(*this, "LanguageFlag");
    LanguageName = MenuParts::Find<engine::Text>(*this, "LanguageName");
    m_LanguageArea = MenuParts::Find(*this, "m_LanguageArea");
    m_BackButton = MenuParts::Find(*this, "m_BackButton");
    m_fbButton = MenuParts::Find(*this, "m_fbButton");
    m_likeButton = MenuParts::Find(*this, "m_likeButton");
    fbStatus = MenuParts::Find<engine::Text>(*this, "fbStatus");
    vibrationIconOnOff = MenuParts::Find<IconOnOff>(*this, "VibrationIcon");
    sfxIconOnOff = MenuParts::Find<IconOnOff>(*this, "SfxIcon");
    musicIconOnOff = MenuParts::Find<IconOnOff>(*this, "MusicIcon");
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        // The flags are all loaded up front, so stepping through the languages only swaps sprites
        // already in memory.
        AvailableLanguage[i].flag =
            ui_binding::LoadSprite(std::string("Sprites/UI/Flags/") + LANGUAGES[i].flag, "MenuSoundOption");
        AvailableLanguage[i].name = LANGUAGES[i].name;
    }

    // The sliders start on the stored volumes; every later move goes to the sound manager.
    SoundMgr& sound = SoundMgr::Instance();
    // The value is set without notifying, so the handler is called by hand; otherwise the icon
    // beside the slider would not match until the first move. Without a slider the icon stays as
    // the scene has it.
    if (engine::Slider* slider = musicSlider.Get()) {
        slider->SetValueWithoutNotify(sound.MusicVolume());
        OnMusicSlicerChanged(slider->Value());
    }
    if (engine::Slider* slider = SFXSlider.Get()) {
        slider->SetValueWithoutNotify(sound.SFXVolume());
        OnSoundSlicerChanged(slider->Value());
    }
    // Index 0 only stands in until OnCreateMenu reads the saved setting.
    indexLanguage = 0;
    prevIndexLanguage = 0;
}

void MenuSoundOption::OnCreateMenu() {
    indexLanguage = GameSave::Instance().LanguageSetting();
    // An index outside 0 to 9, such as 10, falls back to 0, because RefreshLanguageUI indexes the
    // array without a check of its own.
    if (indexLanguage < 0 || indexLanguage >= LANGUAGE_COUNT) indexLanguage = 0;
    prevIndexLanguage = indexLanguage;
    // This overload also sets the log-in text, which the one without arguments leaves alone.
    RefreshUI(SkerraWrapper::Instance().IsFacebookLoggedIn());
    RefreshLanguageUI();
    SetIconOnOff(vibrationIconOnOff.Get(), GameSave::Instance().IsVibration());
    SoundMgr::Instance().LoadSoundPack(TEST_PACK);
    packLoaded = true;
    // Matched by one Unpause in OnDestroyMenu or OnDestroy, whichever runs first while the flag is
    // still set.
    Game::Pause();
    paused = true;
}

// Gives back what OnCreateMenu took. Each flag is cleared after its release, so the OnDestroy that
// follows finds no pause left to return.
void MenuSoundOption::OnDestroyMenu() {
    UnregisterHandlers();
    if (packLoaded) SoundMgr::Instance().UnloadSoundPack(TEST_PACK);
    packLoaded = false;
    if (paused) Game::Unpause();
    paused = false;
}

// A menu taken down with its scene (or by a pop-all that skips the close steps) still lets go of what it holds.
void MenuSoundOption::OnDestroy() {
    // The registered callback carries a raw pointer to this menu, so it has to be withdrawn before
    // the object goes.
    UnregisterHandlers();
    if (paused) Game::Unpause();
    paused = false;
}

void MenuSoundOption::UnregisterHandlers() {
    // Names the same object and method as the registration in ProcessFacebookLogin. It also runs
    // when nothing is registered, for instance when the screen closes without a Facebook press.
    SkerraWrapper::Instance().UnregisterFacebookLoginStatusChangedCallback(
        {this, &MenuSoundOption::OnFacebookLoginStatusChanged});
}

// Gates the banner pointcuts: ads must not be disabled and the basic tutorial must be finished.
// Without a Game object the answer is false, and the null test has to stay ahead of the tutorial
// call.
bool MenuSoundOption::PointcutAllowed() {
    const Game* game = Game::Instance();
    return !GameSettingMgr::Instance().IsDisabledAds() && game != nullptr && game->FinishBasicTutorial();
}

void MenuSoundOption::OnStartOpenMenu() {
    if (PointcutAllowed()) SkerraWrapper::Instance().TriggerPointcut("enter_section_options_banner");
    // Asked for again in OnBackPressed, since opening the credits hides the banner.
    RefreshUI();
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::GOO);
}

void MenuSoundOption::OnStartCloseMenu() {
    MenuScene::OnStartCloseMenu();
    // Called whether or not PointcutAllowed let a banner be asked for on opening.
    SkerraWrapper::Instance().HideBanner();
}

// Besides the two visible parts, the flag steers OnBackPressed, OnHomeButtonPressed,
// OnPlayButtonPressed and the music test, so it has to be set before the player can press
// anything. Until this is called the menu behaves as if opened from the main menu.
void MenuSoundOption::SetIngameOptions(bool isIngame) {
    m_IsIngameOptions = isIngame;
    MenuParts::SetActive(m_LanguageArea.Get(), !isIngame);
    MenuParts::SetActive(m_BackButton.Get(), isIngame);
}

// ---- volumes and vibration ---------------------------------------------------------------------------------

void MenuSoundOption::OnMusicSlicerChanged(float value) {
    SoundMgr::Instance().OnChangedMusicVolume(value);
    // The icon goes off only at zero: a volume of 0.01 still counts as on.
    SetIconOnOff(musicIconOnOff.Get(), value > 0.0f);
}

void MenuSoundOption::OnSoundSlicerChanged(float value) {
    SoundMgr::Instance().OnChangedSFXVolume(value);
    SetIconOnOff(sfxIconOnOff.Get(), value > 0.0f);
}

// Plays the sample when the drag ends rather than on each change, so one drag gives one sound.
void MenuSoundOption::OnSoundSlicerDragEnded(float) {
    SoundMgr::Instance().PlaySFX(soundTestSFX, SoundDefine::GroupName::SFX, false, false);
}

void MenuSoundOption::OnMusicSlicerDragEnded(float) {
    // Over the menu's own music the test tune would only clash; in a run the music has faded out.
    if (m_IsIngameOptions) SoundMgr::Instance().PlayMusicTest(soundTestMusic);
}

void MenuSoundOption::OnVibrationPressed() {
    GameSave& save = GameSave::Instance();
    save.SetIsVibration(!save.IsVibration());
    // Read back from the save after the write, so the icon shows what is stored.
    SetIconOnOff(vibrationIconOnOff.Get(), save.IsVibration());
}

void MenuSoundOption::SetIconOnOff(IconOnOff* controller, bool val) {
    // An icon the scene does not have is simply passed over.
    if (controller == nullptr) return;
    if (val) {
        controller->TurnOn();
    } else {
        controller->TurnOff();
    }
}

// ---- language ----------------------------------------------------------------------------------------------

void MenuSoundOption::ShowNextLanguage() {
    // Wraps at the end: from 9, (9 + 1) % 10 gives 0.
    indexLanguage = (indexLanguage + 1) % LANGUAGE_COUNT;
    // Only the stored setting changes here; the texts keep their language until
    // UpdateLanguageSetting runs.
    GameSave::Instance().SetLanguageSetting(indexLanguage);
    RefreshLanguageUI();
}

void MenuSoundOption::ShowPreviousLanguage() {
    // The count is added first because % keeps the sign in C++: from 0, (10 + 0 - 1) % 10 gives 9,
    // while -1 % 10 would stay -1 and index outside the array.
    indexLanguage = (LANGUAGE_COUNT + indexLanguage - 1) % LANGUAGE_COUNT;
    GameSave::Instance().SetLanguageSetting(indexLanguage);
    RefreshLanguageUI();
}

void MenuSoundOption::RefreshLanguageUI() {
    // Relies on the index being within 0 to 9, which OnCreateMenu and the two wrapping steps
    // ensure.
    const LanguageElement& shown = AvailableLanguage[static_cast<std::size_t>(indexLanguage)];
    ui_binding::ShowSprite(LanguageFlag.Get(), shown.flag);
    MenuParts::SetText(LanguageName.Get(), shown.name);
}

bool MenuSoundOption::LanguageChanged() {
    return static_cast<int32_t>(Localization::Instance().GetCurrentLanguage()) != GameSave::Instance().LanguageSetting();
}

// Works from the saved setting and not from a menu's index, which is why it can be static. The
// font and text languages are set before the UI manager is told to refresh, so the refresh meets
// the new language.
void MenuSoundOption::UpdateLanguageSetting() {
    const int32_t setting = GameSave::Instance().LanguageSetting();
    FontSettingMgr::Instance().InitLanguage(setting);
    Localization::Instance().SetLanguage(setting);
    if (UIManager* ui = UIManager::Instance()) ui->RefreshLocalization();
    AchievementMgr::Instance().ResetData();
    MiniMissionMgr::Instance().ResetMissionData();
    // The online side numbers languages in its own way, so the setting is mapped before the cast.
    SkerraWrapper::Instance().SetLanguage(static_cast<SkerraWrapper::Language::LanguageCode>(
        Localization::GetMappedSkerraLanguageCode(setting)));
    // Comes last, so that assets the switch has left unused can go.
    engine::Resources::UnloadUnusedAsync();
}

// ---- Facebook, page, support -------------------------------------------------------------------------------

void MenuSoundOption::RefreshUI() {
    const bool hidden = Coppa::GetCoppaFlow() == Coppa::COPPA_FLOW::COPPA;
    const bool online = SkerraWrapper::Instance().IsOnline();
    for (engine::SceneObject* object : {m_fbButton.Get(), m_likeButton.Get()}) {
        if (object == nullptr) continue;
        object->SetActive(!hidden);
        if (auto* custom = object->GetComponent<CustomButton>(); custom != nullptr && !hidden) custom->SetEnable(online);
    }
}

void MenuSoundOption::RefreshUI(bool isLogin) {
    // The text names what a press would do, so a logged-in player reads the log-out one.
    MenuParts::SetText(fbStatus.Get(), MenuParts::Text(isLogin ? "UI_FB_LOGOUT" : "UI_FB_LOGIN"));
    RefreshUI();
}

void MenuSoundOption::OnFacebookButtonClick() {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    ui->ShowLoading();
    // The answer may come after the menu is gone, so the lambda holds a Ref, which then yields
    // null, instead of a bare this.
    const engine::Ref<MenuSoundOption> self(this);
    SkerraWrapper::Instance().CheckInternetStatus([self](bool online, SkerraWrapper::DateTime) {
        if (MenuSoundOption* menu = self.Get()) {
            menu->ProcessFacebookLogin(online);
        } else if (UIManager* manager = UIManager::Instance()) {
            // The menu went while the check ran: only its loading screen is left to take down.
            manager->HideLoading();
        }
    });
}

// The second step of a Facebook press, once the internet check has answered: it logs out a player
// who is logged in and logs in one who is not.
void MenuSoundOption::ProcessFacebookLogin(bool isOnline) {
    UIManager* ui = UIManager::Instance();
    if (!isOnline) {
        if (ui != nullptr) ui->HideLoading();
        MenuDialogs::ShowNoInternet();
        return;
    }
    SkerraWrapper& wrapper = SkerraWrapper::Instance();
    // One registration at a time, however often the button is pressed before an answer.
    UnregisterHandlers();
    // Registered before ConnectFacebook, so an answer given during that very call is not missed.
    wrapper.RegisterFacebookLoginStatusChangedCallback({this, &MenuSoundOption::OnFacebookLoginStatusChanged});
    // A log-out drops the loading screen straight away; a log-in keeps it up until
    // OnFacebookLoginStatusChanged.
    if (wrapper.IsFacebookLoggedIn()) {
        if (ui != nullptr) ui->HideLoading();
        wrapper.ConnectFacebook(false);
    } else {
        wrapper.ConnectFacebook(true);
    }
}

// An empty errorMsg means success, for a log-in and a log-out alike. The callback first withdraws
// itself, so each registration serves one answer. On an error the log-in text stays as it was.
void MenuSoundOption::OnFacebookLoginStatusChanged(bool isLogin, std::string errorMsg) {
    UnregisterHandlers();
    UIManager* ui = UIManager::Instance();
    if (errorMsg.empty()) {
        if (isLogin) {
            TrackingMgr& tracking = TrackingMgr::Instance();
            tracking.ConnectToSocialNetwork(true, errorMsg);
            tracking.InventoryStatus(TrackingEvents::TRACKING_INVENTORY_TRIGGER_CONNECT_TO_SNS);
            ShopMgr::Instance().UnlockCharacterByLogin("");
        }
        if (ui != nullptr) ui->HideLoading();
        RefreshUI(isLogin);
        return;
    }
    if (ui != nullptr) {
        ui->HideLoading();
        ui->ShowErrorPopup(MenuParts::Text("UI_ERROR_DESCRIPTION"));
    }
}

void MenuSoundOption::OnLikeButtonPressed() {
    SkerraWrapper& wrapper = SkerraWrapper::Instance();
    // Tested again at the press, because the connection may have changed since RefreshUI last set
    // the button's state.
    if (wrapper.IsOnline()) {
        wrapper.ShowFacebookPageCustomURL();
    } else {
        MenuDialogs::ShowNoInternet();
    }
}

void MenuSoundOption::OnSupportButtonClick() { SkerraWrapper::Instance().ShowCustomerCare(); }

// ---- credits and leaving -----------------------------------------------------------------------------------

bool MenuSoundOption::IsCreditsShown() const {
    const engine::SceneObject* credits = MenuAbout.Get();
    return credits != nullptr && credits->ActiveSelf();
}

void MenuSoundOption::OnCreditsButtonClick() {
    engine::SceneObject* credits = MenuAbout.Get();
    if (credits == nullptr || credits->ActiveSelf()) return;
    // Needed for the main menu's case, where SetIngameOptions has hidden this button.
    MenuParts::SetActive(m_BackButton.Get(), true);
    credits->SetActive(true);
    MenuParts::SetActive(MenuOptions.Get(), false);
    SkerraWrapper::Instance().HideBanner();
}

// Steps back one level: from the credits to the options, from a run's options to the menu beneath,
// and otherwise out through OnHomeButtonPressed, so that a new language is applied and the save
// written.
void MenuSoundOption::OnBackPressed() {
    if (IsCreditsShown()) {
        MenuParts::SetActive(m_BackButton.Get(), m_IsIngameOptions);
        // IsCreditsShown has just found this object, hence no null test.
        MenuAbout.Get()->SetActive(false);
        MenuParts::SetActive(MenuOptions.Get(), true);
        if (PointcutAllowed()) SkerraWrapper::Instance().TriggerPointcut("enter_section_options_banner");
        EnableAllButton();
        RefreshUI();
        return;
    }
    if (m_IsIngameOptions) {
        if (UIManager* ui = UIManager::Instance()) ui->PopMenu();
        return;
    }
    OnHomeButtonPressed();
}

void MenuSoundOption::OnHomeButtonPressed() {
    UIManager* ui = UIManager::Instance();
    if (m_IsIngameOptions) {
        // Neither callback captures this menu, which PopAllMenu takes off the stack; they look the
        // managers up afresh.
        MenuDialogs::AskQuestion("UI_QUIT_TITLE", "UI_QUIT_DESCRIPTION", [] {
            if (UIManager* manager = UIManager::Instance()) {
                manager->PopAllMenu([] {
                    TrackingMgr& tracking = TrackingMgr::Instance();
                    tracking.SingleMissionPlayedEvent(TrackingEvents::TRACKING_RESULT_INTERRUPT,
                                                      TrackingEvents::TRACKING_RESULT_PARAM_BACK_TO_MAIN_MENU_YES);
                    tracking.Progression();
                    // Separate from the menu's own pause, which its paused flag accounts for.
                    Game::Unpause();
                    if (Game* game = Game::Instance()) game->RestartGame(true);
                });
            }
        });
    } else {
        if (ui != nullptr) {
            ui->ShowPurchaseTopbar();
            ui->PopMenu();
        }
        if (PointcutAllowed()) SkerraWrapper::Instance().TriggerPointcut("exit_section_options");
        // Judged against the language in effect rather than the one this menu opened with, so a choice left
        // unapplied by an earlier visit (left through play) still takes effect now.
        if (LanguageChanged()) {
            prevIndexLanguage = indexLanguage;
            UpdateLanguageSetting();
        }
    }
    // Reached from both branches; in a run it does not depend on the answer to the question.
    GameSave::Instance().Save();
}

// Leaves for play: a run in progress goes on through the resume menu, while from the main menu a
// new one starts. The next step sits in PopAllMenu's callback, so it follows the emptying of the
// stack.
void MenuSoundOption::OnPlayButtonPressed() {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    if (m_IsIngameOptions) {
        ui->PopAllMenu([] {
            if (UIManager* manager = UIManager::Instance()) manager->PushMenu(MenuType::MENU_RESUME);
        });
        return;
    }
    // A language chosen here stays stored only; it takes effect when the options are next left through home
    // or back.
    ui->PopAllMenu([] {
        if (Game* game = Game::Instance()) game->StartRun();
    });
}
