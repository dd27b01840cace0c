/*
 * Turns a struck box into one object drawn at random from its list. The work is split in two: a
 * contact leads to Unbox, which picks a name and marks the box for removal, and Unspawn later
 * spawns that name at the box's position. drawnObjectName carries the choice between them, and an
 * empty one means nothing comes out.
 */
#include "actors/HiddenBox.h"

#include <nlohmann/json.hpp>

#include "actors/Player.h"
#include "core/Game.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

void HiddenBox::Reset() {
    LevelObject::Reset();
    drawnObjectName.clear();
}

void HiddenBox::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    if (const auto* def = dynamic_cast<const HiddenBoxDef*>(&definition)) hiddenObjectNames = def->hiddenObjectNames;
}

void HiddenBox::SetupBody() {
    LevelObject::SetupBody();
    body->SetCategory(Game::OBSTACLE_DESTROYABLE);
    body->SetMask(Game::PLAYER | Game::BULLET);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void HiddenBox::CollisionCheck(const physics::CollisionInfo& info) {
    if (info.other == nullptr) return;
    const int category = info.other->GetCategory();
    if (category == Game::BULLET) {
        Unbox();
        return;
    }
    if (category != Game::PLAYER) return;
    // The user data comes back as a bare pointer, so it must have been stored as a LevelObject for
    // the checked cast to Player to work.
    auto* hero = dynamic_cast<Player*>(static_cast<LevelObject*>(info.other->GetUserData()));
    if (hero == nullptr) return;
    if (hero->IsInvincible()) {
        hero->SetAngry();
        Unbox();
    } else if (hero->IsAlive()) {
        if (Game* game = Game::Instance()) game->KillPlayer();
    }
}

void HiddenBox::Unbox() {
    // Several contacts can arrive before the box is gone; only the first one draws.
    if (needUnspawn) return;
    MarkUnspawn();
    if (hiddenObjectNames.empty()) {
        engine::Log::Error("[HiddenBox] " + name + " hides nothing");
        return;
    }
    // The pick is used as an index without a check, so the empty list has to be turned away above.
    const int pick = engine::Random::Range(0, static_cast<int>(hiddenObjectNames.size()));
    drawnObjectName = hiddenObjectNames[static_cast<std::size_t>(pick)];
}

void HiddenBox::Unspawn() {
    // Opened during a physics step, where nothing may join the world: what it hid comes out as the box goes.
    // A box cleared away with the level by a restart lets nothing out.
    const Game* game = Game::Instance();
    if (!drawnObjectName.empty() && game != nullptr && !game->IsRestarting()) {
        if (ObjectSpawner* objects = ObjectSpawner::Instance()) objects->SpawnLevelObject(drawnObjectName, position);
    }
    drawnObjectName.clear();
    LevelObject::Unspawn();
}

void HiddenBoxDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    const auto it = document.find("hiddenObjectNames");
    if (it == document.end() || !it->is_array()) return;
    // Cleared only once an array is found, so a missing or mistyped key keeps the names already
    // there; entries that are not strings are dropped.
    hiddenObjectNames.clear();
    for (const auto& entry : *it) {
        if (entry.is_string()) hiddenObjectNames.push_back(entry.get<std::string>());
    }
}
