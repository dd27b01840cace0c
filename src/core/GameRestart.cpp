/*
 * Ends one run and prepares the next over several frames. RestartGame raises needRestart and picks
 * the hero's name; the booster and tutorial sequences poll that flag and wind themselves up.
 * Restart_Routine resets the run's counters, clears the level, resets or swaps the environment and
 * sets the generators going again. The hero's name then decides the ending: the main menu if it is
 * empty, a new run otherwise.
 */
#include "core/Game.h"

#include "actors/PlayerSpeedController.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "generation/Background.h"
#include "generation/ObjectSpawner.h"
#include "generation/SectionSpawner.h"
#include "progression/GameSave.h"
#include "progression/MiniMissionMgr.h"
#include "progression/RunRecord.h"
#include "progression/ShopMgr.h"
#include "progression/SoundMgr.h"
#include "ui/UIManager.h"

// The restart after a run: the level cleared behind a frozen picture and rebuilt in the next environment.

void Game::RestartGame(bool selectPlayer) {
    needRestart = true;
    curPlayerName = selectPlayer ? std::string() : startPlayerName;
    if (UIManager* ui = UIManager::Instance()) ui->SetAllowScreenSleep(false);
}

engine::Routine Game::Restart_Routine() {
    isRestarting = true;
    RunRecord::Instance().Increase(RecordElement::TRY_AGAIN_TIME);
    // Recording stays off until a start sequence turns it on again: the booster one as it begins,
    // the basic tutorial when its script completes.
    EnableRecord = false;
    while (SectionSpawner::Instance() != nullptr && SectionSpawner::Instance()->IsSpawning()) {
        co_await engine::NextFrame{};
    }

    // A fresh run's state.
    environmentRunCount = 0;
    restartEnvironment = GetNextEnvironmentName();
    // Held in a local across the teardown and the waits, then written back, so changes to
    // curPlayerName in between cannot alter the ending.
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
    // The booster sequence takes a non-null player as the sign that a run has begun, so the old
    // hero must be gone before CheckStartSequence.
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
    // StartSequence ignores this call unless curSequenceType is NONE, so the previous run's
    // sequence must have ended by now.
    CheckStartSequence();
    if (SectionSpawner* sections = SectionSpawner::Instance()) sections->Run();
    while (SectionSpawner::Instance() != nullptr && SectionSpawner::Instance()->IsSpawning()) {
        co_await engine::NextFrame{};
    }
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) objects->Run();
    co_await engine::EndOfFrame{};
    // Unloading waits until the new level is built, so assets it shares with the old one are in
    // use again and stay loaded.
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
