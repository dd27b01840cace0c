/*
 * Runs a saucer that waits at its place, then flies back and forth on a straight line and raises
 * one alert when the hero is near. The definition must be applied before the section's properties,
 * and PostInit must follow both, because it turns their values into the two ends of the patrol.
 * UpdateState then drives the movement and the loudness of the drone. The sound pack requested in
 * PostInit is released by Unspawn for a living saucer and after the death sound for a killed one;
 * isDie decides which.
 */
#include "actors/UFOPatrolEnemy.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/EnemyRules.h"
#include "core/Game.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "progression/SoundMgr.h"

void UFOPatrolEnemyDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    EnemyRules::ReadDefField(document, "DestPosX", DestPosX);
    EnemyRules::ReadDefField(document, "DestPosY", DestPosY);
    EnemyRules::ReadDefField(document, "speed", speed);
    EnemyRules::ReadDefField(document, "hp", hp);
    EnemyRules::ReadDefField(document, "meetTime", meetTime);
}

UFOPatrolEnemy::UFOPatrolEnemy() : MAX_SOUND_DISTANCE(5.0f) {}

// --- set-up ---

void UFOPatrolEnemy::Reset() {
    Character::Reset();
    state = State::IDLE;
    alertRange = ALERT_RANGE;
    isAlert = false;
    // A saucer used again after a kill must start with this cleared, or its next Unspawn would
    // leave the sound pack loaded.
    isDie = false;
    moveDirection = {};
    // This only forgets the drone. Stopping it is the work of StopLoopSound, which Unspawn and Die
    // call.
    loopSound.Reset();
    playSoundRoutine = {};
    displayNode.Reset();
    animator.Reset();
}

void UFOPatrolEnemy::SetSceneNode(engine::SceneObject* node) {
    Character::SetSceneNode(node);
    displayNode = EnemyRules::FindDisplay(node);
    animator = EnemyRules::DisplayAnimator(displayNode.Get());
}

void UFOPatrolEnemy::SetupBody() {
    Character::SetupBody();
    // It flies through ground and obstacles: only the hero and his shots meet it.
    EnemyRules::SetupMovingBody(*body, CombatRules::PATROL_SAUCER, 1.0f, 0.0f);
}

void UFOPatrolEnemy::InitSectionProperties(const std::vector<std::string>& sectionProperties) {
    Character::InitSectionProperties(sectionProperties);
    if (sectionProperties.empty()) return;
    // The offset is added to the definition's meetTime, while InitObjectDef assigns that field, so
    // applying the definition later would lose the offset.
    meetTime += EnemyRules::SectionMeetTimeOffset(sectionProperties, 0);
    // A section that places a saucer gives its patrol too.
    if (sectionProperties.size() > 1) DestPosX = LevelObject::ParseFloat(sectionProperties[1]).value_or(0.0f);
    // A text that is no number gives 0, not the definition's value; only a missing entry leaves
    // the definition's value in place.
    if (sectionProperties.size() > 2) DestPosY = LevelObject::ParseFloat(sectionProperties[2]).value_or(0.0f);
}

void UFOPatrolEnemy::InitObjectDef(const ObjectDef& definition) {
    Character::InitObjectDef(definition);
    if (const auto* def = dynamic_cast<const UFOPatrolEnemyDef*>(&definition)) {
        meetTime = def->meetTime;
        hp = def->hp;
        DestPosX = def->DestPosX;
        DestPosY = def->DestPosY;
        speed = def->speed;
    }
}

void UFOPatrolEnemy::PostInit() {
    Character::PostInit();
    // The patrol is fixed from the place held at this moment. A start of (10, 3) with DestPos (-6,
    // 0) gives a far end of (4, 3), and moving the saucer later does not move the line.
    startPos = position;
    destPos = startPos + physics::Vector2{DestPosX, DestPosY};
    moveToPos = destPos;
    SoundMgr::Instance().LoadSoundPack(SOUND_PACK);
    if (Game* game = Game::Instance()) {
        // A pack already loaded starts the drone inside this call, before the handle comes back.
        const engine::RoutineHandle started = game->StartRoutine(PlaySound());
        playSoundRoutine = game->IsRoutineRunning(started) ? started : engine::RoutineHandle{};
    }
}

// --- the engine sound ---

engine::Routine UFOPatrolEnemy::PlaySound() {
    while (SoundMgr::Instance().IsLoadingSound()) co_await engine::NextFrame{};
    loopSound = SoundMgr::Instance().PlaySFX_Enemy(SoundDefine::ENEMY::UFO_ENEMY_LOOP, true, true);
    // The handle is cleared once the drone has started, so StopLoopSound has no finished routine
    // to stop and IsWaitingToPlaySound turns false.
    playSoundRoutine = {};
}

// Ends the drone in either of its phases, waiting for the pack or already playing. Both handles
// are empty afterwards, so the Unspawn that follows a death finds nothing left to stop.
void UFOPatrolEnemy::StopLoopSound() {
    // A routine still waiting for the pack would start a drone nobody stops, holding a looping slot for good.
    if (playSoundRoutine) {
        if (Game* game = Game::Instance()) game->StopRoutine(playSoundRoutine);
        playSoundRoutine = {};
    }
    if (engine::AudioSource* loop = loopSound.Get()) {
        loop->Stop();
        loop->Owner().Destroy();
    }
    loopSound.Reset();
}

// Static, with its own reference to the sound, so it can go on after the saucer has been unspawned
// or reused. If the source disappears early, the loop ends and the pack is still released.
engine::Routine UFOPatrolEnemy::ReleasePackAfter(engine::Ref<engine::AudioSource> deathSound) {
    while (engine::AudioSource* source = deathSound.Get()) {
        if (!source->IsPlaying()) {
            source->Owner().Destroy();
            break;
        }
        co_await engine::NextFrame{};
    }
    SoundMgr::Instance().UnloadSoundPack(SOUND_PACK);
}

void UFOPatrolEnemy::Unspawn() {
    Character::Unspawn();
    StopLoopSound();
    // A killed saucer's pack goes when its death sound has played.
    if (!isDie) SoundMgr::Instance().UnloadSoundPack(SOUND_PACK);
}

// --- answers ---

bool UFOPatrolEnemy::ShouldChasePlayer() const {
    const auto approach = EnemyRules::ApproachOf(position);
    return approach && EnemyRules::UFOPatrolMeets(*approach, meetTime);
}

bool UFOPatrolEnemy::IsPlayerInCircle(float radius) const {
    const Game* game = Game::Instance();
    if (game == nullptr || !game->HasPlayer()) return false;
    const physics::Vector2 d = game->GetPlayerPosition() - position;
    // Squared lengths are compared, which saves a square root. The edge is outside: at radius 12 a
    // hero exactly 12 away does not count.
    return d.x * d.x + d.y * d.y < radius * radius;
}

void UFOPatrolEnemy::SetDirection(int value) {
    Character::SetDirection(value);
    EnemyRules::FaceDisplay(displayNode.Get(), value);
}

void UFOPatrolEnemy::UpdateDirection() {
    const Game* game = Game::Instance();
    // Without a hero the saucer's own x stands in, which is not less than itself, so it faces
    // right.
    const float heroX = game != nullptr && game->HasPlayer() ? game->GetPlayerPosition().x : position.x;
    SetDirection(heroX < position.x ? -1 : 1);
}

void UFOPatrolEnemy::SetState(State value) {
    // Leaving early on an unchanged state keeps the \"Alert\" trigger from being set again.
    if (state == value) return;
    state = value;
    if (value == State::ALERT) {
        if (engine::Animator* machine = animator.Get()) machine->SetTrigger("Alert");
    }
}

// --- the step ---

void UFOPatrolEnemy::UpdateState(float dt) {
    Character::UpdateState(dt);
    UpdateDirection();
    switch (state) {
        case State::IDLE:
            if (ShouldChasePlayer()) {
                SetDirection(-1);
                moveToPos = destPos;
                // A patrol of no length has no way to go: it stays where it is.
                const physics::Vector2 way = destPos - startPos;
                const float length = std::sqrt(way.x * way.x + way.y * way.y);
                // Scaled to length 1 so that speed alone sets the pace: a way of (-3, 4) has
                // length 5 and gives (-0.6, 0.8). The test for 0 avoids a division by zero.
                moveDirection = length > 0.0f ? physics::Vector2{way.x / length, way.y / length} : physics::Vector2{};
                SetState(State::PATROL);
            }
            break;
        case State::PATROL:
        // ALERT shares the patrol's movement, so being alerted changes the animation and not the
        // flight.
        case State::ALERT: {
            if (body != nullptr) body->SetVelocity({speed * moveDirection.x, speed * moveDirection.y});
            // isAlert stays set until Reset, so the alert is raised once even if the hero leaves
            // the circle and returns.
            if (!isAlert && IsPlayerInCircle(alertRange)) {
                isAlert = true;
                SetState(State::ALERT);
            }
            const physics::Vector2 left = moveToPos - position;
            // Flying from (10, 3) to (4, 3), the saucer turns at x = 4.9: 0.9 squared is 0.81,
            // within 1. Direction and target flip together; flipping one alone would send it away
            // from its target. The velocity was set above, so the body takes the new direction in
            // the next step.
            if (left.x * left.x + left.y * left.y <= TURN_DISTANCE * TURN_DISTANCE) {
                moveDirection = {-moveDirection.x, -moveDirection.y};
                SetDirection(moveDirection.x < 0.0f ? -1 : 1);
                moveToPos = moveToPos == startPos ? destPos : startPos;
            }
            break;
        }
        case State::FALL:
            break;
    }
    if (engine::AudioSource* loop = loopSound.Get()) {
        const Game* game = Game::Instance();
        const float heroX = game != nullptr ? game->GetPlayerPosition().x : position.x;
        // Full volume up to 5 units of horizontal distance, then falling with its inverse: 10
        // units give 0.5 and 20 give 0.25. The lower bound of 5 also keeps the divisor from
        // reaching 0.
        loop->SetVolume(MAX_SOUND_DISTANCE / std::max(std::abs(heroX - position.x), MAX_SOUND_DISTANCE));
    }
}

// --- hits, touches and death ---

bool UFOPatrolEnemy::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)info;
    return EnemyRules::TakeHit(*this, hp, damage, [&] { Die(); });
}

bool UFOPatrolEnemy::Die() {
    // A refusal by the base class ends it here, so the kill, the explosion and the sound are not
    // repeated.
    if (!Character::Die()) return false;
    if (Game* game = Game::Instance()) game->NotifyEnemyKill(position, name);
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        if (engine::SceneObject* blast = objects->SpawnSceneNode("UFOExplosion")) {
            const physics::Vector2 at = GetCenterPosition();
            blast->GetTransform().SetPosition({at.x, at.y, 0.0f});
        }
    }
    StopLoopSound();
    engine::Ref<engine::AudioSource> deathSound = SoundMgr::Instance().PlaySFX_Enemy(SoundDefine::ENEMY::UFO_ENEMY_DIE, true, false);
    // Must be set before Unspawn runs, or the pack would be unloaded there while the death sound
    // still needs it.
    isDie = true;
    if (Game* game = Game::Instance()) {
        game->StartRoutine(ReleasePackAfter(std::move(deathSound)));
    } else {
        // With no game there is nothing to run the waiting routine, so the pack is released at
        // once.
        SoundMgr::Instance().UnloadSoundPack(SOUND_PACK);
    }
    return true;
}

void UFOPatrolEnemy::CollisionCheck(const physics::CollisionInfo& info) {
    Character::CollisionCheck(info);
    EnemyRules::TouchHero(*this, info, EnemyRules::TouchKind::HARMLESS);
}

void UFOPatrolEnemy::ResetPool(engine::SceneObject& node) {
    EnemyRules::ResetDisplayMachine(node, {"Fly", "Away", "Alert"});
}

void UFOPatrolEnemy::ResetExplosionPool(engine::SceneObject& node) { EnemyRules::RewindParticles(node); }
