#include "actors/Cage.h"

#include "core/Game.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

void Cage::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    engine::SceneObject* own = sceneNode.Get();
    playerNode = own != nullptr ? own->FindChild("Player") : nullptr;
}

void Cage::SetupBody() {
    LevelObject::SetupBody();
    body->SetCategory(Game::PICKUP);
    body->SetMask(Game::PLAYER);
    body->SetSensor(true);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void Cage::PostInit() {
    LevelObject::PostInit();
    Game* game = Game::Instance();
    engine::SceneObject* hero = game != nullptr ? game->GetNextPlayerSceneNode() : nullptr;
    playerSceneNode = hero;
    if (hero == nullptr) return;
    hero->SetActive(true);
    hero->SetParent(playerNode.Get(), false);
    hero->GetTransform().SetLocalPosition({});
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) objects->PlayerCageInit(hero);
}

void Cage::CollisionCheck(const physics::CollisionInfo& info) {
    if (needUnspawn || info.other == nullptr || info.other->GetCategory() != Game::PLAYER) return;
    Game* game = Game::Instance();
    if (game == nullptr || !game->IsPlayerPlaying()) return;
    engine::SceneObject* hero = playerSceneNode.Get();
    if (hero != nullptr) {
        hero->SetParent(nullptr);
        playerSceneNode = nullptr;
        game->PushPlayer(hero, position);
    }
    MarkUnspawn();
}

void Cage::Unspawn() {
    // The hero goes back before the cage's own scene object does, so that nothing done to the cage's object on
    // its way back (or its destruction) reaches him. He stays the next hero, inactive, for a later cage.
    if (engine::SceneObject* hero = playerSceneNode.Get()) {
        hero->SetParent(nullptr);
        hero->GetTransform().SetLocalPosition({});
        hero->SetActive(false);
    }
    playerSceneNode = nullptr;
    LevelObject::Unspawn();
}
