#include "core/BootLoader.h"

#include <nlohmann/json.hpp>

#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "core/LogoScreen.h"
#include "core/SplashScreen.h"
#include "core/StoryScreen.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "online/framework/SkerraAppPravo.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/AchievementMgr.h"
#include "progression/DailyRewardMgr.h"
#include "progression/FontSettingMgr.h"
#include "progression/FreeRewardMgr.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/Localization.h"
#include "progression/MiniMissionMgr.h"
#include "progression/PushNotificationMgr.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* TAG = "[BootLoader] ";
constexpr const char* BOOT_SCENE = "boot";
constexpr const char* GAME_SCENE = "game";

void Record(std::string_view what) { engine::EventLog::Instance().Record(BootLoader::EVENT_KIND, what); }

// One call of the shared managers' start, by the name the event log gives it.
struct ManagerStep {
    const char* name;
    void (*run)();
};

// The save and the language first.
constexpr ManagerStep SAVE_AND_LANGUAGE[] = {
    {"GameSave::LoadSave", [] { GameSave::Instance().LoadSave(); }},
    {"GameSave::Init", [] { GameSave::Instance().Init(); }},
    {"FontSettingMgr::InitLanguage",
     [] { FontSettingMgr::Instance().InitLanguage(GameSave::Instance().LanguageSetting()); }},
    {"Localization::SetLanguage", [] { Localization::Instance().SetLanguage(GameSave::Instance().LanguageSetting()); }},
    {"UIManager::RefreshLocalization",
     [] {
         if (UIManager* ui = UIManager::Instance()) ui->RefreshLocalization();
     }},
};

// A frame later, everything that reads the save.
constexpr ManagerStep READERS_OF_THE_SAVE[] = {
    {"TrackingMgr::InventoryStatus",
     [] { TrackingMgr::Instance().InventoryStatus(TrackingEvents::TRACKING_INVENTORY_TRIGGER_GAME_LAUNCH); }},
    {"GameSettingMgr::Init", [] { GameSettingMgr::Instance().Init(); }},
    {"RunRecord::Init", [] { RunRecord::Instance().Init(); }},
    {"MiniMissionMgr::Init", [] { MiniMissionMgr::Instance().Init(); }},
    {"DailyRewardMgr::Init", [] { DailyRewardMgr::Instance().Init(); }},
    {"FreeRewardMgr::Init", [] { FreeRewardMgr::Instance().Init(); }},
    {"AchievementMgr::ResetData", [] { AchievementMgr::Instance().ResetData(); }},
    {"PushNotificationMgr::Init", [] { PushNotificationMgr::Instance().Init(); }},
};

template <std::size_t N>
void RunSteps(const ManagerStep (&steps)[N]) {
    for (const ManagerStep& step : steps) {
        Record(step.name);
        step.run();
    }
}

void PlayMusic(SoundDefine::ENVIRONMENT_SHARED track) {
    SoundMgr::Instance().PlaySharedEnvironmentSound(track, BootLoader::MUSIC_FADE_IN);
}

}  // namespace

void BootLoader::ReadFields(const nlohmann::json& fields) {
    Behaviour::ReadFields(fields);
    const auto found = fields.find("loaderType");
    if (found == fields.end()) return;
    if (*found == "BOOT" || *found == static_cast<int>(BootLoaderType::BOOT)) {
        type = BootLoaderType::BOOT;
    } else if (*found == "GAME" || *found == static_cast<int>(BootLoaderType::GAME)) {
        type = BootLoaderType::GAME;
    } else {
        engine::Log::Error(std::string(TAG) + "Unknown loaderType " + found->dump() + " on \"" + Owner().Path() +
                           "\"; it starts as the boot scene does");
    }
}

void BootLoader::Awake() {
    engine::Log::SwitchOff();
    // The scene loaded second brings its own loader along; the one already at work keeps going alone.
    if (instance) {
        isDuplicate = true;
        Owner().Destroy();
        return;
    }
    instance = this;
    baseLoadingPercentage = 0.0f;
    loadingPercentageScale = 1.0f;
    loadingPercentage = 0.0f;
    isLoading = false;
}

void BootLoader::Start() {
    if (!isDuplicate) StartRoutine(StartUp());
}

void BootLoader::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

// --- progress ---

void BootLoader::SetLoadingPercentage(float value) {
    loadingPercentage = baseLoadingPercentage + loadingPercentageScale * value;
}

void BootLoader::SetSubLoadingPercentage(float value) { loadingPercentageScale = value; }

void BootLoader::FinishSubLoading() { baseLoadingPercentage += loadingPercentageScale; }

// --- the start ---

engine::Routine BootLoader::StartUp() {
    // Analytics and the online framework come first: everything after may report an event or save.
    TrackingMgr::Instance().Init();
    Record("TrackingMgr::Init");
    SkerraAppPravo::Instance().Boot(ONLINE_TICK_PERIOD);
    Record("SkerraAppPravo::Boot");
    // The screen is black from here on: the boot scene's camera clears it every frame, and draws nothing.
    GraphicProfiler::Init();
    Record("GraphicProfiler::Init");

    // A few black frames, so the first picture is not the device's last one.
    for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};

    if (type == BootLoaderType::GAME) {
        co_await StartFromGameScene();
    } else {
        co_await StartFromBootScene();
    }

    co_await ReleaseUnused();
    if (Game* game = Game::Instance()) game->FinishBootLoader();
    Record("Game::FinishBootLoader");
}

engine::Routine BootLoader::StartFromGameScene() {
    // The game scene was started alone: the same build, no screen. The boot scene brings the interface; its own
    // loader finds this one at work and removes itself.
    GameSave::Instance().LoadSave();
    Record("GameSave::LoadSave");
    engine::SceneManager::Instance().LoadSceneAdditive(BOOT_SCENE);
    co_await engine::NextFrame{};
    SoundMgr::Instance().Init();
    Record("SoundMgr::Init");
    co_await engine::NextFrame{};

    co_await BuildGame(nullptr);

    PlayMusic(SoundDefine::ENVIRONMENT_SHARED::MAIN_MENU);
    Record("music MAIN_MENU");
    co_await engine::NextFrame{};
}

engine::Routine BootLoader::StartFromBootScene() {
    // The back key does nothing until the player can see a menu.
    LockBackKey(true);
    TrackingMgr::Instance().StartLoadingTimer();
    SoundMgr::Instance().Init();
    Record("SoundMgr::Init");
    co_await engine::NextFrame{};

    // The logo, until its animation says it has ended.
    engine::Ref<LogoScreen> logo = AddScreen<LogoScreen>(LOGO_SCREEN);
    co_await engine::NextFrame{};
    const double logoShown = engine::Time::RealtimeSinceStartup();
    while (LogoScreen* shown = logo.Get()) {
        if (!shown->IsRunning()) break;
        if (engine::Time::RealtimeSinceStartup() - logoShown >= LOGO_TIME_OUT) {
            // A logo whose animation lost its end would hold the game on it for good.
            engine::Log::Warning(std::string(TAG) + "The logo did not finish within 5 s; start-up goes on");
            break;
        }
        co_await engine::NextFrame{};
    }

    // The game loads behind the splash screen from now on.
    StartRoutine(Load());
    engine::Ref<SplashScreen> splash = AddScreen<SplashScreen>(SPLASH_SCREEN);
    co_await engine::NextFrame{};
    RemoveScreen(logo.Get(), LOGO_SCREEN);
    co_await ReleaseUnused();

    // The splash shows for at least a second of real time, and until the game is built.
    float waitTime = SPLASH_MIN_TIME;
    while (isLoading || waitTime > 0.0f) {
        if (SplashScreen* shown = splash.Get()) shown->SetLoadingPercentage(loadingPercentage);
        waitTime -= engine::Time::UnscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    RemoveScreen(splash.Get(), SPLASH_SCREEN);
    TrackingMgr::Instance().LoadingTimes(
        TrackingEvents::TRACKING_ACTION_NAME_NORMAL_LAUNCH_TIME_TO_MAIN_MENU_ACTION_PHASE_TUTORIAL, 0.0);

    if (GameSave::Instance().ShouldWatchIntroStory()) {
        co_await PlayIntroStory();
    } else {
        LockBackKey(false);
        PlayMusic(SoundDefine::ENVIRONMENT_SHARED::MAIN_MENU);
        Record("music MAIN_MENU");
        co_await engine::NextFrame{};
    }
}

engine::Routine BootLoader::PlayIntroStory() {
    engine::Ref<StoryScreen> story = AddScreen<StoryScreen>(STORY_SCREEN);
    if (story) {
        SoundMgr::Instance().LoadSoundPack(STORY_MUSIC_PACK);
        while (SoundMgr::Instance().IsLoadingSound()) co_await engine::NextFrame{};
        PlayMusic(SoundDefine::ENVIRONMENT_SHARED::STORY_BGM);
        Record("music STORY_BGM");
        if (StoryScreen* shown = story.Get()) co_await shown->Run();
        SoundMgr::Instance().FadeOutEnvironmentSound(STORY_MUSIC_FADE_OUT);
        Record("music fade out");
        if (StoryScreen* shown = story.Get()) co_await shown->FadingOut();
        RemoveScreen(story.Get(), STORY_SCREEN);
        SoundMgr::Instance().UnloadSoundPack(STORY_MUSIC_PACK);
        GameSave::Instance().DoneWatchedIntro();
        Record("GameSave::DoneWatchedIntro");
    }
    // Without its screen the story is not told, and it stays due for the next launch.
    LockBackKey(false);
    PlayMusic(SoundDefine::ENVIRONMENT_SHARED::MAIN_MENU);
    Record("music MAIN_MENU");
    co_await engine::NextFrame{};
}

engine::Routine BootLoader::ReleaseUnused() {
    // Nothing to collect by hand here: what the screens held goes when nobody holds it, which the release finds.
    co_await engine::NextFrame{};
    co_await engine::Resources::UnloadUnusedAsync();
}

// --- loading ---

engine::Routine BootLoader::Load() {
    isLoading = true;
    engine::SceneManager::Instance().LoadSceneAdditive(GAME_SCENE);
    co_await engine::NextFrame{};

    co_await BuildGame([this](float value) { SetLoadingPercentage(value); });
    isLoading = false;
}

engine::Routine BootLoader::BuildGame(std::function<void(float)> progress) {
    if (Game* game = Game::Instance()) {
        Record("Game::Init");
        co_await game->Init(std::move(progress));
    } else {
        engine::Log::Error(std::string(TAG) + "The game scene has no Game: nothing is built");
    }
    co_await InitGlobalManagers();
    if (Game* game = Game::Instance()) {
        Record("Game::StartGame");
        co_await game->StartGame();
    }
}

engine::Routine BootLoader::InitGlobalManagers() {
    SkerraWrapper& online = SkerraWrapper::Instance();
    if (!online.IsOnline()) {
        Record("SkerraWrapper::GetGameCampaignConfig");
        online.GetGameCampaignConfig();
    }
    RunSteps(SAVE_AND_LANGUAGE);
    co_await engine::NextFrame{};
    RunSteps(READERS_OF_THE_SAVE);
}

// --- screens ---

template <class T>
T* BootLoader::AddScreen(const char* path) {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) {
        engine::Log::Warning(std::string(TAG) + "No UI manager: \"" + path + "\" is skipped");
        return nullptr;
    }
    // A missing or broken screen costs that screen only, never the start of the game.
    if (!ui->GetTemplate(path)) {
        engine::Log::Warning(std::string(TAG) + "No template \"" + path + "\": the screen is skipped");
        return nullptr;
    }
    UIElement* element = ui->AddUIElement(path, UIManager::ElementLayer::OVERLAY);
    T* screen = dynamic_cast<T*>(element);
    if (screen == nullptr) {
        engine::Log::Warning(std::string(TAG) + "\"" + path + "\" does not carry its screen: it is skipped");
        if (element != nullptr) element->Owner().Destroy();
        return nullptr;
    }
    Record(std::string("show ") + path);
    return screen;
}

void BootLoader::RemoveScreen(UIElement* screen, const char* path) {
    if (screen != nullptr) {
        screen->Owner().Destroy();
        Record(std::string("hide ") + path);
    }
    if (UIManager* ui = UIManager::Instance()) ui->ClearTemplate(path);
}

void BootLoader::LockBackKey(bool locked) {
    if (UIManager* ui = UIManager::Instance()) ui->SetLockBackKey(locked);
    Record(locked ? "UIManager::SetLockBackKey true" : "UIManager::SetLockBackKey false");
}

