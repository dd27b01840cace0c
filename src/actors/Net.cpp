/*
 * Handles a net from its flight to its collapse over the hero. The first valid touch calls
 * AttachToPlayer, which records the offset and disables the body; from then on PostRun sets the
 * position from the hero's.
 */
#include "actors/Net.h"

#include "actors/CombatRules.h"
#include "actors/EnemyRules.h"
#include "core/Game.h"
#include "core/LevelObjectUnspawner.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

void Net::Reset() {
    LevelObject::Reset();
    isStatic = false;
    attachToPlayer = false;
    offsetPosition = {};
    animator.Reset();
}

void Net::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    animator.Reset();
    if (node == nullptr) return;
    animator = node->GetComponent<engine::Animator>();
    // Its collapse ends it.
    if (auto* unspawner = node->GetComponent<LevelObjectUnspawner>()) unspawner->SetLevelObject(this);
}

void Net::SetupBody() {
    LevelObject::SetupBody();
    EnemyRules::SetupMovingBody(*body, CombatRules::THROWN_NET, MASS);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void Net::CollisionCheck(const physics::CollisionInfo& info) {
    // Once attached, further contacts are ignored, so one net asks for one kill.
    if (needUnspawn || attachToPlayer) return;
    if (info.other == nullptr || info.other->GetCategory() != Game::PLAYER) return;
    if (CombatRules::TouchedHero(info) == nullptr) return;
    AttachToPlayer();
    if (Game* game = Game::Instance()) game->KillPlayer();
}

void Net::AttachToPlayer() {
    attachToPlayer = true;
    const Game* game = Game::Instance();
    // A net at (5, 3) touching a hero at (4, 1) keeps (1, 2); when he is at (6, 1), PostRun puts
    // it at (7, 3). Without a game the offset is zero.
    offsetPosition = position - (game != nullptr ? game->GetPlayerPosition() : position);
    if (engine::Animator* machine = animator.Get()) machine->SetTrigger("Collapse");
    if (body != nullptr) body->SetEnabled(false);
}

void Net::PostRun(float dt) {
    LevelObject::PostRun(dt);
    if (!attachToPlayer) return;
    if (const Game* game = Game::Instance(); game != nullptr && game->HasPlayer()) {
        Move(game->GetPlayerPosition() + offsetPosition);
    }
}
