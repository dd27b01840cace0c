#include "core/Game.h"

#include "actors/Player.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"

// Events of a run reported to Game: rewards, the air strike, blood on the camera and the best-distance show.

void Game::UpdateAirStrike(float dt) {
    // An air strike cannot start before its power-up exists, so no strike is ever running to drop bombs.
    (void)dt;
}

void Game::NotifyEnemyKill(physics::Vector2 position, const std::string& name) {
    // Least form until kill rewards exist: the kill counts, nothing drops.
    (void)position;
    (void)name;
    RunRecord::Instance().RecordEnemyKill();
}

void Game::AddCameraBloodSplatter(int mask) {
    // The splatter effects come with the kills that cause them.
    (void)mask;
}

engine::Routine Game::ShowFirework_Routine() {
    isShowingFirework = true;
    SoundMgr::Instance().PlaySFX_SceneNode(SoundDefine::SCENENODE::FIREWORK);
    for (int i = 0; i < FIREWORK_COUNT && !needRestart; ++i) {
        const float u = engine::Random::Range(FIREWORK_MIN_SCREEN_RATIO, FIREWORK_MAX_SCREEN_RATIO);
        const float y = engine::Random::Range(FIREWORK_MIN_HEIGHT, FIREWORK_MAX_HEIGHT);
        if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
            if (engine::SceneObject* firework = objects->SpawnSceneNode("Firework")) {
                firework->GetTransform().SetPosition({screenLeft + (screenRight - screenLeft) * u, y, 0.0f});
            }
        }
        co_await engine::WaitSeconds{engine::Random::Range(FIREWORK_MIN_WAIT_TIME, FIREWORK_MAX_WAIT_TIME)};
    }
    isShowingFirework = false;
}

void Game::SetPlayerSupriseInGame() {
    if (Player* hero = player.Get()) hero->SetSurprised();
    SetGameCameraState(CameraState::Suprise, 1.0f);
}
