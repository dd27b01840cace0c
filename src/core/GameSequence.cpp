#include "core/Game.h"

#include "core/GraphicProfiler.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "generation/Background.h"
#include "generation/ObjectSpawner.h"
#include "generation/SectionSpawner.h"
#include "actors/PlayerSpeedController.h"
#include "progression/GameSave.h"
#include "physics/CollisionInfo.h"
#include "progression/MiniMissionMgr.h"
#include "progression/RunRecord.h"
#include "progression/ShopMgr.h"
#include "progression/SoundMgr.h"
#include "ui/UIManager.h"

// Sequences, the restart and the environments of a run.

namespace {

constexpr const char* MOTHERSHIP = "Mothership";

}  // namespace

void Game::CheckStartSequence() {
    // The booster offer and the tutorials come with their screens and scripts. Until then a prepared run records
    // as it would once the offer is over, and a first launch as during the basic tutorial.
    if (FinishBasicTutorial()) {
        EnableRecord = true;
        RunRecord::Instance().RecordEnvironment(curEnvironmentName);
    } else {
        EnableRecord = false;
    }
}

void Game::CheckTutorialSequence() {
    // Later tutorials start from their scripts, which do not exist yet.
}

void Game::RestartGame(bool selectPlayer) {
    needRestart = true;
    curPlayerName = selectPlayer ? std::string() : startPlayerName;
    if (UIManager* ui = UIManager::Instance()) ui->SetAllowScreenSleep(false);
}

engine::Routine Game::Restart_Routine() {
    isRestarting = true;
    RunRecord::Instance().Increase(RecordElement::TRY_AGAIN_TIME);
    EnableRecord = false;
    while (SectionSpawner::Instance() != nullptr && SectionSpawner::Instance()->IsSpawning()) {
        co_await engine::NextFrame{};
    }

    // A fresh run's state.
    environmentRunCount = 0;
    restartEnvironment = GetNextEnvironmentName();
    const std::string nextHero = curPlayerName;
    ShopMgr::Instance().GetAllCharacter(playerNameList);
    runDist = normalDist = 0.0f;
    RunRecord::Instance().ResetDistCounter();
    runTime = 0.0f;
    tutorialWaitTime = 0.0f;
    MiniMissionMgr::Instance().NewRun();
    playerNameStack.clear();
    reviveStep = 0;
    revivableStatus = -1;
    isInAirStrike = false;
    reviveNumber = 0;
    co_await engine::EndOfFrame{};

    // The level is cleared behind a frozen picture.
    if (GameCamera* camera = gameCamera.Get()) camera->StartFakeScreenMode();
    GameSave::Instance().Save();
    if (UIManager* ui = UIManager::Instance()) ui->Restart();
    playerSpeedController->Reset();
    UnspawnPlayer();
    if (GameCamera* camera = gameCamera.Get()) camera->Reset();
    if (SectionSpawner* sections = SectionSpawner::Instance()) sections->Reset();
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) objects->Reset();
    if (engine::SceneObject* preloaded = nextPlayerSceneNode.Get()) preloaded->Destroy();
    nextPlayerSceneNode = nullptr;
    ClearAllPlayerDefs();
    co_await engine::NextFrame{};

    if (restartEnvironment == curEnvironmentName) {
        if (Background* current = background.Get()) current->Reset();
    } else {
        if (GameCamera* camera = gameCamera.Get()) camera->SetCameraEnvName(restartEnvironment, false);
        if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
            objects->ChangeEnvironment(restartEnvironment);
            ReplaceBackground(objects->SpawnBackground(restartEnvironment));
        }
        PostSetEnvironment(restartEnvironment);
    }
    co_await engine::NextFrame{};

    if (Background* current = background.Get()) current->Run(0.0f);
    CheckStartSequence();
    if (SectionSpawner* sections = SectionSpawner::Instance()) sections->Run();
    while (SectionSpawner::Instance() != nullptr && SectionSpawner::Instance()->IsSpawning()) {
        co_await engine::NextFrame{};
    }
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) objects->Run();
    co_await engine::EndOfFrame{};
    co_await engine::Resources::UnloadUnusedAsync();

    if (GameCamera* camera = gameCamera.Get()) camera->EndFakeScreenMode();
    if (SectionSpawner* sections = SectionSpawner::Instance()) sections->ClearOverrideSection();
    curPlayerName = nextHero;
    if (curPlayerName.empty()) {
        SoundMgr::Instance().PlaySharedEnvironmentSound(SoundDefine::ENVIRONMENT_SHARED::MAIN_MENU, 0.5f);
        if (UIManager* ui = UIManager::Instance()) ui->PushMenu(MenuScene::MenuType::MENU_MAIN);
        SetGameCameraState(CameraState::Menu, 1.0f);
    } else {
        StartRun();
    }
    isRestarting = false;
}

std::string Game::GetNextEnvironmentName() {
    const int n = static_cast<int>(environmentNameList.size());
    if (n == 0) return {};
    const int r = engine::Random::Range(0, n);
    const auto at = [&](int i) -> const std::string& { return environmentNameList[static_cast<std::size_t>(i % n)]; };

    // The first changes of a run stay away from the mothership; the third always goes there.
    if (environmentRunCount < UNLOCKED_MOTHERSHIP_RUN_COUNT) {
        for (int i = r; i < r + 2; ++i) {
            if (at(i) != curEnvironmentName && at(i) != MOTHERSHIP) return at(i);
        }
        return at(r + 2);
    }
    if (environmentRunCount == UNLOCKED_MOTHERSHIP_RUN_COUNT) return MOTHERSHIP;
    return at(r) != curEnvironmentName ? at(r) : at(r + 1);
}

void Game::InitEnvironmentData(const std::string& name) {
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        objects->LoadEnvironment(name);
        ReplaceBackground(objects->SpawnBackground(name));
    }
    PostSetEnvironment(name);
}

void Game::ReplaceBackground(Background* newBackground) {
    if (Background* current = background.Get()) current->Kill();
    background = newBackground;
    if (newBackground != nullptr) newBackground->SetGameCamera(gameCamera.Get());
}

void Game::PostSetEnvironment(const std::string& name) {
    if (name == curEnvironmentName) return;
    SoundMgr& sound = SoundMgr::Instance();
    const bool ambience = GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::MUSIC_LEVEL) >= 1;
    const std::string hero = GetPlayer() != nullptr ? curPlayerName : std::string();
    const auto packs = [&](const std::string& environment, auto&& apply) {
        apply("Environment_" + environment + "_BGM");
        apply("Environment_" + environment + "_SFX");
        if (ambience) apply("Environment_" + environment + "_Ambiance");
        if (!hero.empty()) apply("Player_" + hero + "_" + environment);
    };
    packs(name, [&](const std::string& pack) { sound.LoadSoundPack(pack); });
    if (!curEnvironmentName.empty()) {
        packs(curEnvironmentName, [&](const std::string& pack) { sound.UnloadSoundPack(pack); });
    }
    curEnvironmentName = name;
    sound.SetBackgroundMusicPack(name);
    RunRecord::Instance().RecordEnvironment(name);
}

void Game::AddMarker(const std::string& key, physics::Vector2 value) {
    const SectionSpawner* sections = SectionSpawner::Instance();
    const float offsetX = sections != nullptr ? sections->GetOffsetX() : 0.0f;
    markers[key] = {value.x + offsetX, value.y};
}

physics::Vector2 Game::GetMarker(const std::string& key) const {
    const auto found = markers.find(key);
    return found != markers.end() ? found->second : physics::Vector2{};
}

void Game::WaterCollisionCheck(const physics::CollisionInfo& info) {
    // Only characters splash, and no character exists yet.
    (void)info;
}
