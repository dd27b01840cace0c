/*
 * Drives an alien that waits for the hero, then attacks on the spot or, if it is a moving one,
 * chases him from the front or from behind. UpdateState runs once a step and picks the next state
 * from the hero's distance and side; SwitchState does what entering a state needs, such as
 * stopping, starting a clip or arming the attack delay. A deadly hit in GetHit and a touch of the
 * hero in CollisionCheck both end in Dying, which reports the kill and calls Die.
 */
#include "actors/StaticEnemy.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/EnemyRules.h"
#include "actors/Player.h"
#include "core/Game.h"
#include "core/LevelObjectEventCaller.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "progression/SoundMgr.h"

namespace {

// Everything a ground alien meets: the level, the hero, obstacles of both kinds, his shots and the backdrop.
constexpr int ALIEN_MASK = Game::ENVIRONMENT | Game::PLAYER | Game::OBSTACLE_NON_DESTROYABLE |
                           Game::OBSTACLE_DESTROYABLE | Game::BULLET | Game::BACKGROUND;

// The category is tested before the user data is read; the cast then gives null if the object is
// no Player.
Player* HeroOf(const physics::Body* other) {
    if (other == nullptr || other->GetCategory() != Game::PLAYER) return nullptr;
    return dynamic_cast<Player*>(static_cast<LevelObject*>(other->GetUserData()));
}

}  // namespace

void StaticEnemyDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    EnemyRules::ReadDefField(document, "hp", hp);
    EnemyRules::ReadDefField(document, "moveSpeed", moveSpeed);
    EnemyRules::ReadDefField(document, "biteArea", biteArea);
    EnemyRules::ReadDefField(document, "dieSFX", dieSFX);
    EnemyRules::ReadDefField(document, "deadFXName", deadFXName);
}

// --- set-up ---

void StaticEnemy::Reset() {
    Character::Reset();
    attackDelayCounter = 0.0f;
    state = State::IDLE;
    displayNode.Reset();
}

void StaticEnemy::InitObjectDef(const ObjectDef& definition) {
    Character::InitObjectDef(definition);
    // A definition of another type changes nothing here.
    if (const auto* enemy = dynamic_cast<const StaticEnemyDef*>(&definition)) {
        hp = enemy->hp;
        moveSpeedFront = enemy->moveSpeed;
        // The definition's bite area is the radius within which an unmoving alien strikes.
        staticEnemyReactionRange = enemy->biteArea;
        dieSFX = enemy->dieSFX;
        deadFXName = enemy->deadFXName;
    }
}

void StaticEnemy::SetSceneNode(engine::SceneObject* node) {
    Character::SetSceneNode(node);
    // Cleared before the null check, so that taking the node away also drops the old display.
    displayNode.Reset();
    if (node == nullptr) return;
    engine::SceneObject* display = node->FindChild("Display");
    displayNode = display;
    // Its clips' events ("Die") reach this alien.
    if (display != nullptr) {
        if (auto* caller = display->GetComponent<LevelObjectEventCaller>()) caller->SetLevelObject(this);
    }
}

void StaticEnemy::SetupBody() {
    Character::SetupBody();
    body->SetCategory(Game::ENEMY);
    body->SetMask(ALIEN_MASK);
    // It must be a moving body for the chase velocities to carry it.
    body->SetStatic(false);
    body->SetMass(1.0f);
}

// --- answers ---

bool StaticEnemy::IsAlive() const { return !needUnspawn && hp > 0; }

// False whenever no hero is playing, so callers need no check of their own.
bool StaticEnemy::IsPlayerInRange(float xRange, float yRange) const {
    const Game* game = Game::Instance();
    if (game == nullptr || !game->IsPlayerPlaying()) return false;
    return InRange(game->GetPlayerPosition(), xRange, yRange);
}

bool StaticEnemy::IsPlayerInCircle(float radius) const {
    const Game* game = Game::Instance();
    if (game == nullptr || !game->IsPlayerPlaying()) return false;
    return InCircle(game->GetPlayerPosition(), radius);
}

// A box around the alien's position, with the ranges as half sizes. The edge is outside: at an
// xRange of 5, a hero exactly 5 away does not count.
bool StaticEnemy::InRange(physics::Vector2 hero, float xRange, float yRange) const {
    return std::abs(position.x - hero.x) < xRange && std::abs(position.y - hero.y) < yRange;
}

bool StaticEnemy::InCircle(physics::Vector2 hero, float radius) const {
    // The circle is centred on the bite point, which is mirrored with the facing: an x offset of
    // 0.5 lies 0.5 to the left when direction is -1.
    const physics::Vector2 bite{position.x + biteOffset.x * static_cast<float>(direction), position.y + biteOffset.y};
    const physics::Vector2 toHero = hero - bite;
    // Squares are compared, so no root is needed: a hero 2 across and 2 up gives 8, inside a
    // radius of 3 (9).
    return toHero.x * toHero.x + toHero.y * toHero.y < radius * radius;
}

// --- facing ---

void StaticEnemy::SetDirection(int value) {
    direction = value;
    EnemyRules::FaceDisplay(displayNode.Get(), value);
}

void StaticEnemy::UpdateDirection() {
    const Game* game = Game::Instance();
    FaceTowards(game != nullptr ? game->GetPlayerPosition().x : position.x);
}

// A hero at the very same x gives 1, the side that UpdateWaiting treats as passed.
void StaticEnemy::FaceTowards(float heroX) { SetDirection(heroX < position.x ? -1 : 1); }

// --- the step ---

void StaticEnemy::SetVelocityX(float value) {
    if (body != nullptr) body->SetVelocityX(value);
}

void StaticEnemy::UpdateState(float dt) {
    Character::UpdateState(dt);
    const Game* game = Game::Instance();
    if (game == nullptr || !game->IsPlayerPlaying()) {
        // With no hero in play, a chase or an attack is broken off at once.
        SwitchState(groundContact ? State::IDLE : State::FALL);
        return;
    }
    // Nothing below moves him or ends his run, so one reading serves the whole step.
    const physics::Vector2 hero = game->GetPlayerPosition();

    switch (state) {
        case State::IDLE:
        case State::ALERT:
            UpdateWaiting(hero);
            break;
        case State::CHASE_FRONT:
            FaceTowards(hero.x);
            // Falling off the ground ends the chase without a new animation.
            if (!groundContact) {
                state = State::FALL;
            } else if (InRange(hero, chaseRangeFront, yRangeFront)) {
                SetVelocityX(GetMoveGroundSpeed(static_cast<float>(direction) * moveSpeedFront));
            } else {
                SwitchState(State::IDLE);
            }
            break;
        case State::CHASE_BACK:
            // The facing is not renewed here: he keeps running the way he faced when the chase
            // began, until the hero leaves the outer range.
            if (InRange(hero, maxChaseRangeBack, yRangeBack)) {
                // His pace is a share of the hero's target speed: at 10 and a share of 0.8 it asks
                // for 8.
                SetVelocityX(GetMoveGroundSpeed(game->GetPlayerTargetSpeed() * moveSpeedBackPercentToPlayer *
                                                static_cast<float>(direction)));
            } else {
                SwitchState(State::IDLE);
            }
            break;
        case State::ATTACK:
            // The delay was set on entering ATTACK. If it was zero or less, nothing counts down
            // and he stays in ATTACK as long as the hero plays.
            if (attackDelayCounter > 0.0f) {
                attackDelayCounter -= dt;
                // Back in IDLE, the next step may start another attack if the hero is still in
                // reach.
                if (attackDelayCounter <= 0.0f) SwitchState(State::IDLE);
            }
            break;
        case State::FALL:
            if (groundContact) {
                // A moving alien that lands near the hero goes straight into the chase; the state
                // is set directly, so landing starts no clip.
                const bool chase = IsMovingEnemy() && InRange(hero, chaseRangeFront, yRangeFront);
                state = chase ? State::CHASE_FRONT : State::IDLE;
            }
            break;
        case State::DEAD:
            break;
    }
}

// Chooses what ends the waiting. The facing, just renewed, tells whether the hero is still coming
// (-1) or has passed (1). When no test fits, the state stays, so an alerted alien does not calm
// down to IDLE here.
void StaticEnemy::UpdateWaiting(physics::Vector2 hero) {
    FaceTowards(hero.x);
    if (!groundContact) {
        SwitchState(State::FALL);
        return;
    }
    const bool moving = IsMovingEnemy();
    if (direction == 1) {
        // The hero has passed (or stands right on it).
        if (moving) {
            // The chase from behind starts only in a ring: with a start range of 2 and a maximum
            // of 10, a hero 1 away is let go on, one 5 away is chased and one 12 away is ignored.
            if (InRange(hero, maxChaseRangeBack, yRangeBack) && !InRange(hero, startChaseRangeBack, yRangeBack)) {
                SwitchState(State::CHASE_BACK);
            }
        } else if (InRange(hero, attackRange, yRangeBack)) {
            SwitchState(State::ATTACK);
        }
    } else if (direction == -1) {
        // The hero is coming.
        if (moving) {
            // The order matters where the ranges overlap: attack wins over chase, and chase over
            // alert.
            if (InRange(hero, attackRange, yRangeFront)) {
                SwitchState(State::ATTACK);
            } else if (InRange(hero, chaseRangeFront, yRangeFront)) {
                SwitchState(State::CHASE_FRONT);
            } else if (InCircle(hero, alertRange)) {
                SwitchState(State::ALERT);
            }
        } else if (InCircle(hero, staticEnemyReactionRange)) {
            SwitchState(State::ATTACK);
        } else if (InCircle(hero, alertRange)) {
            SwitchState(State::ALERT);
        }
    }
}

void StaticEnemy::SwitchState(State newState) {
    // Callers may ask for the same state every step; without this the clip would restart and the
    // attack delay would be armed anew each time.
    if (state == newState) return;
    state = newState;
    switch (newState) {
        case State::IDLE:
            SetVelocityX(0.0f);
            PlayAnim("Idle");
            break;
        case State::CHASE_FRONT:
        case State::CHASE_BACK:
            // No speed is set here; the chase cases of UpdateState do that from the next step on.
            PlayAnim("Chase");
            break;
        case State::ATTACK:
            SetVelocityX(0.0f);
            // Armed on entry, then counted down by UpdateState.
            attackDelayCounter = attackDelay;
            PlayAnim("Attack");
            break;
        case State::ALERT:
            SetVelocityX(0.0f);
            PlayAnim("Alert");
            break;
        case State::FALL:
            PlayAnim("Fall");
            break;
        case State::DEAD:
            break;
    }
}

void StaticEnemy::PlayAnim(const std::string& animName) { (void)animName; }

// --- hits, touches and death ---

bool StaticEnemy::GetHit(int damage, const physics::CollisionInfo& info) {
    // The result tells whether he is dead from hits: true for the deadly hit and for later ones
    // while he is still around, false once he is leaving. With hp 3, a hit of 2 leaves 1 and gives
    // false; a second one kills.
    if (needUnspawn) return false;
    if (hp <= 0) return true;
    hp -= damage;
    if (hp > 0) return false;
    // Stored before Dying, so it is set by the time Die runs.
    hitNormal = info.normal;
    Dying();
    return true;
}

bool StaticEnemy::CallEvent(const std::string& eventName) {
    // False tells the caller that the event was not handled here.
    if (eventName != "Die") return false;
    Die();
    return true;
}

void StaticEnemy::CollisionCheck(const physics::CollisionInfo& info) {
    Character::CollisionCheck(info);
    // Once he is marked to go, another contact must not count the kill a second time.
    if (needUnspawn) return;
    Player* hero = HeroOf(info.other);
    if (hero == nullptr) return;
    // Running into the hero is always the alien's end; a shield only makes it show.
    if (hero->IsInvincible()) {
        hero->SetAngry();
        SoundMgr::Instance().PlaySFX_CharacterShared(SoundDefine::CHARACTER_SHARED::SHIELD_HIT_ENEMY);
    }
    hitNormal = info.normal;
    Dying();
}

void StaticEnemy::Dying() {
    // A touch can kill him at full health, so hp is cleared here; from then on IsAlive is false
    // and GetHit does not kill him again.
    hp = 0;
    SoundMgr::Instance().PlaySFX_Enemy(dieSFX, false, false);
    // The kill is reported before Die, while his position and name still stand.
    if (Game* game = Game::Instance()) game->NotifyEnemyKill(position, name);
    Die();
}
