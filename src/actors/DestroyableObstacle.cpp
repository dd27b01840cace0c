#include "actors/DestroyableObstacle.h"

#include "actors/Player.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "progression/SoundMgr.h"

void DestroyableObstacle::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    FindNodes();
}

void DestroyableObstacle::SwapSceneNode(engine::SceneObject* next) {
    LevelObject::SwapSceneNode(next);
    FindNodes();
}

void DestroyableObstacle::FindNodes() {
    engine::SceneObject* own = sceneNode.Get();
    ExplodeNode = own != nullptr ? own->FindChild("Explode") : nullptr;
    DisplayNode = own != nullptr ? own->FindChild("Display") : nullptr;
}

void DestroyableObstacle::SetupBody() {
    LevelObject::SetupBody();
    body->SetCategory(Game::PICKUP);
    body->SetMask(Game::PLAYER);
    body->SetSensor(true);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void DestroyableObstacle::CollisionCheck(const physics::CollisionInfo& info) {
    if (info.other == nullptr || info.other->GetCategory() != Game::PLAYER) return;
    Explode();
    // The hero shoves the crate aside each step he touches it, whenever he is free to start the shove.
    if (auto* hero = dynamic_cast<Player*>(static_cast<LevelObject*>(info.other->GetUserData()))) {
        hero->HitDestroyableObstacle();
    }
}

void DestroyableObstacle::Explode() {
    if (needUnspawn) return;
    SoundMgr& sound = SoundMgr::Instance();
    if (name == "Crate1") {
        sound.PlaySFX_Environment(SoundDefine::ENVIRONMENT::SPECIAL_CRATE_EXPLODE);
    } else if (name == "Crate") {
        sound.PlaySFX_Environment(SoundDefine::ENVIRONMENT::CRATE_EXPLODE);
    }
    if (GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) > 0) {
        if (engine::SceneObject* display = DisplayNode.Get()) display->SetActive(false);
        if (engine::SceneObject* burst = ExplodeNode.Get()) burst->SetActive(true);
        // The burst keeps the scene object: the crate's removal must neither pool nor destroy it, and the
        // burst's own clip ends it.
        DetachSceneNode();
        ExplodeNode = nullptr;
        DisplayNode = nullptr;
    }
    MarkUnspawn();
}
