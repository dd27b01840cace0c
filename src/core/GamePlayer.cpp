#include "core/Game.h"

#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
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

void Game::UnspawnPlayer() {
    Player* hero = player.Get();
    if (hero == nullptr) return;
    curPlayerName.clear();
    hero->Unspawn();
    player = nullptr;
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
    TrackingMgr::Instance().MarkRunStart();
    engine::Log::Info("[Game] Start run: no hero can be spawned yet, the level runs on its own");
    if (UIManager* ui = UIManager::Instance()) ui->StartRun(startPlayerName);
}

void Game::UpdatePlayer(float dt) {
    // Dash bar, touch control, run speed and the revive flow act on the hero; without one there is nothing to do.
    (void)dt;
    if (!player) return;
    UpdatePlayerControl();
}
