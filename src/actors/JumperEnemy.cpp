/*
 * Runs an enemy that waits on the ground until EnemyRules says the hero is near enough, then makes
 * a single move: a jump, or a drop through a one-way platform. UpdateState steers it between IDLE,
 * JUMP and FALL from the ground contact and the body's vertical speed. The drop depends on
 * ShouldCollideEnvironment, which SetupBody hands to the body as its contact filter. InitObjectDef
 * has to run before InitSectionProperties, because it assigns meetTime and the section only adds
 * to it.
 */
#include "actors/JumperEnemy.h"

#include <nlohmann/json.hpp>

#include "actors/EnemyRules.h"
#include "core/Game.h"
#include "engine/platform/Random.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

void JumperEnemyDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    EnemyRules::ReadDefField(document, "jumpHeight", jumpHeight);
    EnemyRules::ReadDefField(document, "meetTime", meetTime);
}

// --- set-up ---

void JumperEnemy::Reset() {
    Character::Reset();
    jumpDirection = RANDOM;
    // PostInit replaces this with IDLE, the one state in which a move can start.
    state = State::JUMP;
    hasJumped = false;
    isFallingThrough = false;
    fallDownMaxCollisionY = 0.0f;
}

void JumperEnemy::SetupBody() {
    Character::SetupBody();
    EnemyRules::SetupMovingBody(*body, CombatRules::GROUND_ENEMY, 1.0f);
    body->SetShouldCollideCheck([this](physics::Body* other) { return ShouldCollideEnvironment(other); });
}

void JumperEnemy::InitSectionProperties(const std::vector<std::string>& sectionProperties) {
    Character::InitSectionProperties(sectionProperties);
    if (sectionProperties.empty()) return;
    jumpDirection = LevelObject::ParseInt(sectionProperties[0]).value_or(RANDOM);
    meetTime += EnemyRules::SectionMeetTimeOffset(sectionProperties, 1);
}

void JumperEnemy::InitObjectDef(const ObjectDef& definition) {
    Character::InitObjectDef(definition);
    if (const auto* def = dynamic_cast<const JumperEnemyDef*>(&definition)) {
        jumpHeight = def->jumpHeight;
        meetTime = def->meetTime;
    }
}

void JumperEnemy::PostInit() {
    Character::PostInit();
    SetState(State::IDLE);
}

// --- answers ---

bool JumperEnemy::ShouldJump() const {
    if (hasJumped) return false;
    const auto approach = EnemyRules::ApproachOf(position);
    return approach && EnemyRules::JumperMeets(*approach, meetTime);
}

bool JumperEnemy::ShouldCollideEnvironment(const physics::Body* other) const {
    // Null, bodies outside the environment category and every contact outside a drop are let
    // through; the filter acts only while isFallingThrough is set.
    if (other == nullptr || other->GetCategory() != Game::ENVIRONMENT || !isFallingThrough) return true;
    const float y = body != nullptr ? body->GetPosition().y : position.y;
    // Dropping from y = 5, it ignores the ground until y has sunk to 5 minus the clearance or
    // lower.
    return !(y > fallDownMaxCollisionY - FALL_DOWN_CLEARANCE);
}

void JumperEnemy::SetState(State value) {
    if (state == value) return;
    if (state == State::FALL) isFallingThrough = false;
    state = value;
}

// --- the step ---

void JumperEnemy::Jump() {
    const Game* game = Game::Instance();
    if (body != nullptr && game != nullptr) body->SetVelocity({0.0f, game->GetJumpSpeed(body, jumpHeight)});
    SetState(State::JUMP);
}

void JumperEnemy::UpdateState(float dt) {
    Character::UpdateState(dt);
    switch (state) {
        case State::IDLE:
            if (!groundContact) {
                SetState(State::FALL);
                break;
            }
            if (!ShouldJump()) break;
            // Solid ground cannot be dropped through, so the jump goes up here even if the section
            // asked for DOWN.
            if (!isGroundOneWay) {
                jumpDirection = UP;
                hasJumped = true;
                Jump();
                break;
            }
            if (jumpDirection == RANDOM) jumpDirection = engine::Random::Range(0, 2) == 0 ? DOWN : UP;
            hasJumped = true;
            if (jumpDirection == DOWN) {
                if (body != nullptr) body->SetVelocityX(0.0f);
                // The flag and the starting height work as a pair: the filter reads both to decide
                // when the ground counts again.
                isFallingThrough = true;
                fallDownMaxCollisionY = position.y;
                state = State::FALL;
            } else if (jumpDirection == UP) {
                Jump();
            }
            break;
        case State::JUMP:
            // The jump ends at its top, once the upward speed is used up, not on landing.
            if (body != nullptr && body->GetVelocity().y <= 0.0f) SetState(groundContact ? State::IDLE : State::FALL);
            break;
        case State::FALL:
            // hasJumped stays set after landing, so the enemy then idles until Reset.
            if (groundContact) {
                isFallingThrough = false;
                SetState(State::IDLE);
            }
            break;
    }
}

void JumperEnemy::CollisionCheck(const physics::CollisionInfo& info) {
    Character::CollisionCheck(info);
    EnemyRules::TouchHero(*this, info);
}
