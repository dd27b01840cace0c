/*
 * Drives a rider through idle, run, fall and jump, with one body that carries rider and bike until
 * a hit parts them. GetHit only raises needEject; the next UpdateState carries out Eject, which
 * removes the bike's shape, hides its node and starts the untouchable time. From then on isOnBike
 * is false, which switches CurrentSpeed to the running speed and makes the next accepted hit
 * deadly. UpdateState also turns the wheel angle that Run saves beforehand and SyncPosition blends
 * for display.
 */
#include "actors/BikerEnemy.h"

#include <nlohmann/json.hpp>

#include "actors/EnemyRules.h"
#include "core/Game.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

void BikerEnemyDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    EnemyRules::ReadDefField(document, "meetTime", meetTime);
    EnemyRules::ReadDefField(document, "runSpeed", runSpeed);
    EnemyRules::ReadDefField(document, "rideSpeed", rideSpeed);
    EnemyRules::ReadDefField(document, "ejectHeight", ejectHeight);
    EnemyRules::ReadDefField(document, "ejectInvincibleTime", ejectInvincibleTime);
    EnemyRules::ReadDefField(document, "wheelRadius", wheelRadius);
}

// --- set-up ---

void BikerEnemy::Reset() {
    Character::Reset();
    state = State::IDLE;
    isOnBike = true;
    timer = 0.0f;
    needEject = false;
    isInvincible = false;
    isChasing = false;
    bikeNode.Reset();
    bikeWheelNodes.clear();
    oldWheelRotateAngle = 0.0f;
    wheelRotateAngle = 0.0f;
}

void BikerEnemy::SetSceneNode(engine::SceneObject* node) {
    Character::SetSceneNode(node);
    bikeNode.Reset();
    bikeWheelNodes.clear();
    engine::SceneObject* bike = node != nullptr ? node->FindChild("Bike") : nullptr;
    if (bike == nullptr) return;
    bikeNode = bike;
    // The bike is shown according to isOnBike, so Reset has to come before this for a reused rider
    // to get his bike back.
    bike->SetActive(isOnBike);
    for (std::size_t i = 0; i < bike->ChildCount(); ++i) {
        engine::SceneObject* child = bike->Child(i);
        if (child->Name() == "Wheel") bikeWheelNodes.emplace_back(child);
    }
}

void BikerEnemy::SetupBody() {
    Character::SetupBody();
    EnemyRules::SetupMovingBody(*body, CombatRules::GROUND_ENEMY, 1.0f);
}

void BikerEnemy::InitSectionProperties(const std::vector<std::string>& sectionProperties) {
    Character::InitSectionProperties(sectionProperties);
    // Adds to the value InitObjectDef has set, so it must run after it. Reset leaves meetTime
    // alone; without a new InitObjectDef the offsets of successive uses would add up.
    meetTime += EnemyRules::SectionMeetTimeOffset(sectionProperties);
}

void BikerEnemy::InitObjectDef(const ObjectDef& definition) {
    Character::InitObjectDef(definition);
    meetTime = GetObjectPropertyAsFloat("MeetTime");
    rideSpeed = GetObjectPropertyAsFloat("RideSpeed");
    runSpeed = GetObjectPropertyAsFloat("RunSpeed");
    ejectHeight = GetObjectPropertyAsFloat("EjectHeight");
    ejectInvincibleTime = GetObjectPropertyAsFloat("EjectInvincibleTime");
    wheelRadius = GetObjectPropertyAsFloat("WheelRadius", 1.0f);
}

// --- answers ---

bool BikerEnemy::ShouldChasePlayer() const {
    const auto approach = EnemyRules::ApproachOf(position);
    // Without an approach there is no chase. The speed is that of the moment, so a rider on foot
    // is judged by runSpeed.
    return approach && EnemyRules::BikerMeets(*approach, CurrentSpeed(), meetTime);
}

void BikerEnemy::SetState(State value) {
    if (state == value) return;
    state = value;
}

// --- the step ---

void BikerEnemy::Run(float dt) {
    // Keeps the angle from before the step, as the start of the blend in SyncPosition.
    if (isOnBike) oldWheelRotateAngle = wheelRotateAngle;
    Character::Run(dt);
}

void BikerEnemy::SyncPosition(float ratio) {
    Character::SyncPosition(ratio);
    if (!isOnBike) return;
    // Blends between the last two steps: from 1.0 to 2.0 radians at ratio 0.25 gives 1.25, set as
    // about 71.6 degrees.
    const float angle = oldWheelRotateAngle + (wheelRotateAngle - oldWheelRotateAngle) * ratio;
    for (const engine::Ref<engine::SceneObject>& wheel : bikeWheelNodes) {
        if (engine::SceneObject* node = wheel.Get()) node->GetTransform().SetLocalRotation(angle * RADIANS_TO_DEGREES);
    }
}

void BikerEnemy::Eject() {
    needEject = false;
    isOnBike = false;
    isInvincible = true;
    timer = ejectInvincibleTime;
    Game* game = Game::Instance();
    if (body != nullptr && game != nullptr) {
        body->SetVelocityY(game->GetJumpSpeed(body, ejectHeight));
        // The bike's shape goes back to the world; a body without one loses nothing.
        if (physics::Shape* bikeShape = body->RemoveShapeAt(1)) {
            game->ReturnShape(bikeShape);
            game->RefreshBody(body);
        }
    }
    if (engine::SceneObject* bike = bikeNode.Get()) bike->SetActive(false);
    SetState(State::JUMP);
}

void BikerEnemy::UpdateState(float dt) {
    Character::UpdateState(dt);
    // Counted down before a pending ejection is handled, so the time Eject sets starts to run with
    // the following step.
    if (isInvincible) {
        timer -= dt;
        if (timer < 0.0f) isInvincible = false;
    }
    if (needEject) {
        Eject();
        // The jump is first judged in the next step, not in the one that launches it.
        return;
    }
    switch (state) {
        case State::IDLE:
            if (!groundContact) {
                SetState(State::FALL);
            } else if (ShouldChasePlayer()) {
                // Stays set until Reset, so after a fall or jump he runs on without asking again.
                // One thrown off before this lands in IDLE and still has to meet the hero.
                isChasing = true;
                SetDirection(-1);
                SetState(State::RUN);
            }
            break;
        case State::RUN:
            if (groundContact) {
                if (body != nullptr) body->SetVelocityX(GetMoveGroundSpeed(CurrentSpeed() * static_cast<float>(direction)));
            } else {
                SetState(State::FALL);
            }
            break;
        case State::FALL:
            if (groundContact) SetState(isChasing ? State::RUN : State::IDLE);
            break;
        case State::JUMP:
            // Ground contact counts only once he no longer rises, so a contact still held at
            // take-off cannot end the jump.
            if (body != nullptr && body->GetVelocity().y <= 0.0f) {
                SetState(groundContact ? (isChasing ? State::RUN : State::IDLE) : State::FALL);
            }
            break;
    }
    if (groundContact && isOnBike && body != nullptr && wheelRadius != 0.0f) {
        // Rolling turns a wheel by distance over radius: at speed -4, radius 0.5 and dt 0.1 the
        // angle grows by 0.8 radians. A zero radius is kept out above because it would divide by
        // zero.
        wheelRotateAngle -= body->GetVelocity().x / wheelRadius * dt;
    }
}

// --- hits, touches and death ---

bool BikerEnemy::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)damage;
    (void)info;
    if (isInvincible || needUnspawn) return false;
    if (isOnBike) {
        // Two hits in one step throw him off once.
        needEject = true;
        // The hit reports false because he survives it; the body's shapes stay as they are until
        // UpdateState runs.
        return false;
    }
    return Die();
}

void BikerEnemy::CollisionCheck(const physics::CollisionInfo& info) {
    Character::CollisionCheck(info);
    // His own untouchable time does not hold off an invincible hero.
    EnemyRules::TouchHero(*this, info);
}
