#include "core/Game.h"

#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "generation/ObjectSpawner.h"
#include "progression/FacebookFriendTargetReceiver.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"
#include "progression/TrackingMgr.h"
#include "ui/UIManager.h"

// The hero stack: who runs, who waits as a spare life, and the hero shown in the menu.

void Game::CreatePlayerMenuController(const std::string& name) {
    // The menu shows no hero until heroes can be spawned from their templates.
    (void)name;
}

void Game::ClearAllPlayerDefs() {
    // Hero definitions and templates are cached by the spawner once it loads them by name.
}

void Game::SpawnPlayer(const std::string& name, physics::Vector2 position) {
    curPlayerName = name;
    ObjectSpawner* objects = ObjectSpawner::Instance();
    player = objects != nullptr ? objects->SpawnPlayer(name, position) : nullptr;
    if (!player) engine::Log::Error("[Game] The hero " + name + " could not be made");
    PostSpawnPlayer();
}

void Game::PostSpawnPlayer() {
    Player* hero = player.Get();
    if (hero == nullptr) return;
    isWaitingForPlayerSpeedRecovery = false;
    if (GameCamera* camera = gameCamera.Get()) camera->SetFollowTarget(hero);
    SetGameCameraState(CameraState::Normal, 1.0f);
}

void Game::UnspawnPlayer() {
    Player* hero = player.Get();
    if (hero == nullptr) return;
    curPlayerName.clear();
    hero->Unspawn();
    if (GameCamera* camera = gameCamera.Get()) camera->UnsetFollowTarget();
    player = nullptr;
}

bool Game::KillPlayer() {
    Player* hero = player.Get();
    if (hero == nullptr || isInPlayerTransition || isInEnvTransition) return false;
    // The last hero of the run dies; his revival takes over from here.
    SoundMgr::Instance().PlaySFX_Character(SoundDefine::CHARACTER::DIE, curPlayerName);
    hero->Die();
    return true;
}

void Game::StartRun() {
    // The sounds of a run, loaded once for the life of the scene.
    if (isFirstRun) {
        isFirstRun = false;
        for (const char* pack : {"Environment_SFX", "Environment_SFX2", "Environment_SFX3", "Rescue_SFX",
                                 "Enemy_StaticEnemy", "Enemy_StaticEnemy2", "Enemy_BigStaticEnemy",
                                 "Enemy_MovingEnemy", "Enemy_HopEnemy", "Firework_SFX"}) {
            SoundMgr::Instance().LoadSoundPack(pack);
        }
    }

    // No picture downloads while a run plays.
    if (facebookFriendTargetReceiver->isActive) {
        facebookFriendTargetReceiver->isActive = false;
        if (facebookFriendTargetReceiver->avatarRequest) {
            engine::Http::Cancel(facebookFriendTargetReceiver->avatarRequest);
            facebookFriendTargetReceiver->avatarRequest.reset();
        }
    }

    bestDist = RunRecord::Instance().Get(RecordElement::DISTANCE_BEST);

    // The hero of the run: the one the restart chose, else the first of the shop.
    if (!player) {
        std::string hero = curPlayerName;
        if (hero.empty() && !playerOriginalNameList.empty()) hero = playerOriginalNameList.front();
        if (!hero.empty()) SpawnPlayer(hero, playerStartPosition);
        startPlayerName = curPlayerName;
    }
    TrackingMgr::Instance().MarkRunStart();
    engine::Log::Info(player ? "[Game] Start run with " + curPlayerName : std::string("[Game] Start run: no hero could be made"));
    if (UIManager* ui = UIManager::Instance()) ui->StartRun(startPlayerName);
}

void Game::UpdatePlayer(float dt) {
    // Dash bar, touch control, run speed and the revive flow act on the hero; without one there is nothing to do.
    (void)dt;
    Player* hero = player.Get();
    if (hero == nullptr) return;
    if (UIManager* ui = UIManager::Instance()) ui->UpdateDashBar(hero->GetDashPercentage());
    UpdatePlayerControl();
}
