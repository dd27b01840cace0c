#include "GameScenes.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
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

constexpr const char* GAME_SCENE = "Scenes/Game";

// Brings the game from the boot scene to a started game scene: analytics and the quality profile, the save, the
// sound, Game's staged build, the global managers and Game's start. It shows no screen. The online framework is
// not booted here: until its store, CRM and log callbacks exist, its bridge would warn about each on every start.
class GameStartUp : public engine::Behaviour {
public:
    void Start() override { StartRoutine(Run()); }

private:
    static engine::Routine Run() {
        TrackingMgr::Instance().Init();
        GraphicProfiler::Init();
        for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};

        GameSave::Instance().LoadSave();
        engine::SceneManager::Instance().LoadSceneAdditive("game");
        co_await engine::WaitUntil{[] { return Game::Instance() != nullptr; }};
        SoundMgr::Instance().Init();
        co_await engine::NextFrame{};

        co_await Game::Instance()->Init([](float progress) {
            engine::Log::Info("[StartUp] Loading " + std::to_string(static_cast<int>(progress * 100.0f + 0.5f)) +
                              "%");
        });
        co_await InitGlobalManagers();
        co_await Game::Instance()->StartGame();

        SoundMgr::Instance().PlaySharedEnvironmentSound(SoundDefine::ENVIRONMENT_SHARED::MAIN_MENU, 0.5f);
        co_await engine::NextFrame{};
        co_await engine::Resources::UnloadUnusedAsync();
        if (Game* game = Game::Instance()) game->FinishBootLoader();
    }

    // The shared managers, over two frames: the save and the language first, then everything that reads them.
    static engine::Routine InitGlobalManagers() {
        SkerraWrapper& online = SkerraWrapper::Instance();
        if (!online.IsOnline()) online.GetGameCampaignConfig();
        GameSave& save = GameSave::Instance();
        save.LoadSave();
        save.Init();
        FontSettingMgr::Instance().InitLanguage(save.LanguageSetting());
        Localization::Instance().SetLanguage(save.LanguageSetting());
        if (UIManager* ui = UIManager::Instance()) ui->RefreshLocalization();
        co_await engine::NextFrame{};

        TrackingMgr::Instance().InventoryStatus(TrackingEvents::TRACKING_INVENTORY_TRIGGER_GAME_LAUNCH);
        GameSettingMgr::Instance().Init();
        RunRecord::Instance().Init();
        MiniMissionMgr::Instance().Init();
        DailyRewardMgr::Instance().Init();
        FreeRewardMgr::Instance().Init();
        AchievementMgr::Instance().ResetData();
        PushNotificationMgr::Instance().Init();
    }
};

}  // namespace

void BuildGameScene(engine::Scene& scene) {
    (void)scene;
    auto document = engine::Resources::LoadJson(GAME_SCENE, "Scene");
    if (!document) {
        engine::Log::Error(std::string("[GameScenes] No scene \"") + GAME_SCENE + "\"");
        return;
    }
    const auto roots = document->find("roots");
    if (roots == document->end() || !roots->is_array()) {
        engine::Log::Error(std::string("[GameScenes] \"") + GAME_SCENE + "\" has no roots");
        return;
    }
    // In file order: each wakes as soon as it is made, so Game, which looks the others up, comes last.
    for (const auto& root : *roots) {
        // A root may be a template of its own ({"template": "UI/UIRoot"}), made as that template makes it.
        if (const auto path = root.find("template"); path != root.end() && path->is_string()) {
            engine::Template::Instantiate(path->get<std::string>());
            continue;
        }
        try {
            if (auto tree = engine::Template::FromJson(nlohmann::json{{"$type", "Template"}, {"root", root}})) {
                tree->Instantiate();
            }
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[GameScenes] A root of \"") + GAME_SCENE + "\" is malformed: " + e.what());
        }
    }
}

void RegisterGameScenes() {
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    scenes.RegisterBuilder(
        "boot", [](engine::Scene&) { engine::SceneObject::Create("StartUp")->AddComponent<GameStartUp>(); }, {"game"});
    scenes.RegisterBuilder("game", BuildGameScene, {"boot"});
}
