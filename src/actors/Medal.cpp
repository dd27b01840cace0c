/*
 * Takes a medal from its definition to its payment. SetupBody leaves it hanging still as a sensor,
 * SetBurst and SetLockToPlayer move its body to the dynamic tree, and Run carries out the flight
 * and the settling. CollisionCheck works inside the contact report: ground contact merely raises
 * stopBursting for a later Run, while contact with the hero pays him and goes on to Collected,
 * which plays the sound and sparkle and marks the medal for removal.
 */
#include "actors/Medal.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "actors/PickupMotion.h"
#include "actors/Player.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "progression/GameSave.h"
#include "progression/SoundMgr.h"

SoundDefine::SCENENODE ReadSceneNodeSound(const nlohmann::json& value, SoundDefine::SCENENODE fallback) {
    constexpr int last = static_cast<int>(SoundDefine::SCENENODE::HIT_LASER);
    if (value.is_number_integer()) {
        // Read as long long so that a huge id is not narrowed before the range test: 4294967296
        // cut to 32 bits would become 0 and pass.
        const auto id = value.get<long long>();
        return id >= 0 && id <= last ? static_cast<SoundDefine::SCENENODE>(id) : fallback;
    }
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        for (int id = 0; id <= last; ++id) {
            const auto sound = static_cast<SoundDefine::SCENENODE>(id);
            if (SoundDefine::NameOf(sound) == name) return sound;
        }
    }
    return fallback;
}

void MedalDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    // The integer test guards get<int>, which throws on text; an absent, fractional or textual
    // amount leaves the earlier value.
    if (const auto it = document.find("amount"); it != document.end() && it->is_number_integer()) {
        amount = it->get<int>();
    }
    if (const auto it = document.find("sfxCollected"); it != document.end()) {
        sfxCollected = ReadSceneNodeSound(*it, sfxCollected);
    }
}

void Medal::Reset() {
    LevelObject::Reset();
    // Medals move when thrown or pulled, so they run every step although their bodies start among the static ones.
    isStatic = false;
    lockToPlayer = false;
    lockPlayerSpeed = 0.0f;
    stopBursting = false;
    burstTime = 0.0f;
}

void Medal::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    // A definition of another class gives null here, and the medal keeps the values it had.
    if (const auto* medal = dynamic_cast<const MedalDef*>(&definition)) {
        amount = medal->amount;
        sfxCollected = medal->sfxCollected;
    }
}

void Medal::SetupBody() {
    LevelObject::SetupBody();
    body->SetCategory(Game::PICKUP);
    body->SetMask(Game::PLAYER);
    body->ClearSensorMask();
    body->AddSensorMask(Game::PLAYER);
    body->SetSensor(true);
    body->SetStatic(true);
    body->SetMass(0.01f);
    body->SetFriction(1.0f);
    body->SetGravityScale(0.0f);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void Medal::Run(float dt) {
    LevelObject::Run(dt);
    if (body == nullptr) return;
    // Flying to the hero is all it does; once he is dead it keeps its last velocity.
    if (lockToPlayer && PickupMotion::FlyToHero(*body, position, lockPlayerSpeed)) return;
    if (burstTime > 0.0f) burstTime -= dt;
    // Undoes what SetBurst did to the body, so the medal hangs as SetupBody left it. Clearing just
    // the ENVIRONMENT bit keeps the hero in the mask, so it can still be collected.
    if (stopBursting) {
        stopBursting = false;
        body->SetGravityScale(0.0f);
        body->SetVelocity({});
        body->SetSensor(true);
        body->SetMask(body->GetMask() & ~Game::ENVIRONMENT);
        PickupMotion::ToStaticTree(body);
    }
}

void Medal::SetLockToPlayer(float speed) {
    lockToPlayer = true;
    lockPlayerSpeed = speed;
    PickupMotion::ToDynamicTree(body);
}

void Medal::SetBurst(float velocityX, float velocityY) {
    if (body == nullptr) return;
    body->SetGravityScale(1.0f);
    body->SetVelocity({velocityX, velocityY});
    body->SetSensor(false);
    body->AddMask(Game::ENVIRONMENT);
    const Game* game = Game::Instance();
    const float gravity = game != nullptr ? game->GetGravity() : 40.0f;
    // The time to rise and fall back to the starting height: a velocityY of 10 under gravity 40
    // gives 0.5 seconds. Zero gravity gives 0 instead of a division by zero.
    burstTime = gravity != 0.0f ? 2.0f * velocityY / gravity : 0.0f;
    stopBursting = false;
    PickupMotion::ToDynamicTree(body);
}

void Medal::CollisionCheck(const physics::CollisionInfo& info) {
    if (needUnspawn || info.other == nullptr || body == nullptr) return;
    const int category = info.other->GetCategory();
    if (category == Game::ENVIRONMENT) {
        // The vertical speed is also near zero at the top of the arc, so a medal brushing a wall
        // there would freeze in the air without the wait for burstTime.
        if (burstTime <= 0.0f && std::abs(body->GetVelocity().y) < 0.00001f) stopBursting = true;
        return;
    }
    if (category != Game::PLAYER) return;
    auto* object = static_cast<LevelObject*>(info.other->GetUserData());
    if (auto* hero = dynamic_cast<Player*>(object)) {
        // The cast drops the fraction: 5 medals at a multiplier of 1.5 make 7.5 and pay 7. The
        // dash gauge receives the multiplied sum too.
        const int paid = static_cast<int>(static_cast<float>(amount) * hero->GetMedalBonusMuliplier());
        GameSave::Instance().AddMedalAmount(paid);
        hero->IncDashValue(paid);
    }
    Collected();
}

void Medal::Collected() {
    // A medal already leaving does nothing more, so a second call cannot repeat the sound and
    // sparkle. No payment is made here; CollisionCheck has done that.
    if (needUnspawn) return;
    SoundMgr::Instance().PlaySFX_SceneNode(sfxCollected);
    if (GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) > 0) {
        if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
            if (engine::SceneObject* effect = objects->SpawnSceneNode("Medal_Collect")) {
                const physics::Vector2 at = GetCenterPosition();
                effect->GetTransform().SetPosition({at.x, at.y, 0.0f});
            }
        }
    }
    MarkUnspawn();
}

void Medal::ResetPool(engine::SceneObject& node) {
    if (auto* effect = node.GetComponentInChildren<engine::ParticleSystem>(true)) effect->Simulate(0.0f, true, true);
}
