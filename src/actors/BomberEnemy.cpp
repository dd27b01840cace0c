/*
 * Runs a chaser whose fuse and movement are separate: UpdateState counts the fuse down first and
 * then handles idle, chase or fall. Starting the chase lights the fuse, and a fuse that runs out
 * calls Die. Die only marks the blast as pending, and PostRun spawns it, so the explosion object
 * is created outside the step.
 */
#include "actors/BomberEnemy.h"

#include <nlohmann/json.hpp>

#include "actors/EnemyRules.h"
#include "core/Game.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

void BomberEnemyDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    EnemyRules::ReadDefField(document, "explosionPath", explosionPath);
    EnemyRules::ReadDefField(document, "meetTime", meetTime);
    EnemyRules::ReadDefField(document, "explosionScale", explosionScale);
    EnemyRules::ReadDefField(document, "explosionTime", explosionTime);
    EnemyRules::ReadDefField(document, "speed", speed);
}

// --- set-up ---

void BomberEnemy::Reset() {
    Character::Reset();
    state = State::IDLE;
    isWaitingForExplosion = false;
    shouldChase = false;
    timer = 0.0f;
    blastPending = false;
    displayNode.Reset();
}

void BomberEnemy::SetSceneNode(engine::SceneObject* node) {
    Character::SetSceneNode(node);
    displayNode = EnemyRules::FindDisplay(node);
}

void BomberEnemy::SetupBody() {
    Character::SetupBody();
    EnemyRules::SetupMovingBody(*body, CombatRules::GROUND_ENEMY, 1.0f);
}

void BomberEnemy::InitSectionProperties(const std::vector<std::string>& sectionProperties) {
    Character::InitSectionProperties(sectionProperties);
    // Needs the meetTime that InitObjectDef stores, which would otherwise overwrite this offset.
    meetTime += EnemyRules::SectionMeetTimeOffset(sectionProperties);
}

void BomberEnemy::InitObjectDef(const ObjectDef& definition) {
    Character::InitObjectDef(definition);
    // A definition of another type leaves these fields as they were, since Reset does not touch
    // them.
    if (const auto* def = dynamic_cast<const BomberEnemyDef*>(&definition)) {
        explosionPath = def->explosionPath;
        meetTime = def->meetTime;
        explosionScale = def->explosionScale;
        explosionTime = def->explosionTime;
        speed = def->speed;
    }
}

// --- answers ---

bool BomberEnemy::ShouldChasePlayer() const {
    const auto approach = EnemyRules::ApproachOf(position);
    return approach && EnemyRules::BomberMeets(*approach, speed, meetTime);
}

void BomberEnemy::SetDirection(int value) {
    Character::SetDirection(value);
    EnemyRules::FaceDisplay(displayNode.Get(), value);
}

void BomberEnemy::SetState(State value) {
    if (state == value) return;
    state = value;
    // Only a change of state gets here, so he is turned left on entering the chase and not on
    // every step of it.
    if (value == State::CHASE) SetDirection(-1);
}

// --- the step ---

void BomberEnemy::UpdateState(float dt) {
    Character::UpdateState(dt);
    // Independent of the state, so the fuse burns on while he falls. The test is strictly below
    // zero: with explosionTime 1.0 and dt 0.25, the fourth countdown reaches 0 and the fifth kills
    // him.
    if (isWaitingForExplosion) {
        timer -= dt;
        if (timer < 0.0f) {
            Die();
            return;
        }
    }
    switch (state) {
        case State::IDLE:
            if (!groundContact) {
                SetState(State::FALL);
            } else if (ShouldChasePlayer()) {
                // Stays set until Reset, so a later landing resumes the chase without going
                // through IDLE, and the fuse is not lit afresh.
                shouldChase = true;
                isWaitingForExplosion = true;
                timer = explosionTime;
                SetState(State::CHASE);
            }
            break;
        case State::CHASE:
            if (groundContact) {
                if (body != nullptr) body->SetVelocityX(GetMoveGroundSpeed(speed * static_cast<float>(direction)));
            } else {
                SetState(State::FALL);
            }
            break;
        case State::FALL:
            if (groundContact) {
                // A bomber that lands chasing turns to the hero again (entering the chase faces left).
                SetState(shouldChase ? State::CHASE : State::IDLE);
            }
            break;
    }
}

// --- touches and death ---

bool BomberEnemy::Die() {
    // A death that Character refuses leaves no blast pending, so a repeated call cannot add a
    // second one.
    if (!Character::Die()) return false;
    // The blast goes off right after this step: no body may join the world inside it.
    blastPending = true;
    return true;
}

void BomberEnemy::PostRun(float dt) {
    Character::PostRun(dt);
    if (!blastPending) return;
    // Cleared before the blast, so one death gives one explosion even if PostRun runs again.
    blastPending = false;
    Explode();
}

void BomberEnemy::Explode() {
    // Without a spawner or a path he dies with no blast. Otherwise it appears at his own position,
    // scaled alike on both axes.
    if (ObjectSpawner* objects = ObjectSpawner::Instance(); objects != nullptr && !explosionPath.empty()) {
        objects->SpawnLevelObject(explosionPath, position, 0.0f, {explosionScale, explosionScale});
    }
}

void BomberEnemy::CollisionCheck(const physics::CollisionInfo& info) {
    Character::CollisionCheck(info);
    EnemyRules::TouchHero(*this, info);
}
