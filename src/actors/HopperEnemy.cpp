/*
 * Runs a hopping enemy from its definition to its death. UpdateState drives the behaviour: the
 * creature waits on the ground, may be alerted by a near hero, and once ShouldChasePlayer first
 * answers yes it goes through hop, fall and landing until its hops are used up. hasStartedJump
 * latches that decision, timer spaces the hops and jumpNum counts them. A blow or a hero's touch
 * stores hitNormal first, because Die places the droplets by it.
 */
#include "actors/HopperEnemy.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/Alien.h"
#include "actors/EnemyRules.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "progression/SoundMgr.h"

namespace {

// How far from its centre, against the blow, the droplets start.
constexpr float BLOOD_OFFSET = 0.5f;

}  // namespace

void HopperEnemyDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    EnemyRules::ReadDefField(document, "jumpHeight", jumpHeight);
    EnemyRules::ReadDefField(document, "jumpHorizontalSpeed", jumpHorizontalSpeed);
    EnemyRules::ReadDefField(document, "jumpDelayTime", jumpDelayTime);
    EnemyRules::ReadDefField(document, "maxJumpNum", maxJumpNum);
    EnemyRules::ReadDefField(document, "hp", hp);
    EnemyRules::ReadDefField(document, "meetTime", meetTime);
    EnemyRules::ReadDefField(document, "dieSFX", dieSFX);
}

// --- set-up ---

void HopperEnemy::Reset() {
    Character::Reset();
    state = State::IDLE;
    hasStartedJump = false;
    jumpNum = 0;
    timer = 0.0f;
    alertRange = ALERT_RANGE;
    isAlert = false;
    hitNormal = {};
    displayNode.Reset();
    animator.Reset();
}

void HopperEnemy::SetSceneNode(engine::SceneObject* node) {
    Character::SetSceneNode(node);
    displayNode = EnemyRules::FindDisplay(node);
    animator = EnemyRules::DisplayAnimator(displayNode.Get());
}

void HopperEnemy::SetupBody() {
    Character::SetupBody();
    EnemyRules::SetupMovingBody(*body, CombatRules::GROUND_ENEMY, 1.0f);
}

void HopperEnemy::InitSectionProperties(const std::vector<std::string>& sectionProperties) {
    Character::InitSectionProperties(sectionProperties);
    // Added on top of the definition's value, so InitObjectDef, which overwrites meetTime, has to
    // run first.
    meetTime += EnemyRules::SectionMeetTimeOffset(sectionProperties);
}

void HopperEnemy::InitObjectDef(const ObjectDef& definition) {
    Character::InitObjectDef(definition);
    if (const auto* def = dynamic_cast<const HopperEnemyDef*>(&definition)) {
        jumpHeight = def->jumpHeight;
        jumpHorizontalSpeed = def->jumpHorizontalSpeed;
        jumpDelayTime = def->jumpDelayTime;
        maxJumpNum = def->maxJumpNum;
        hp = def->hp;
        meetTime = def->meetTime;
        dieSFX = def->dieSFX;
    }
}

void HopperEnemy::PostInit() {
    Character::PostInit();
    // It sits with its back to the coming hero until it notices him.
    SetDirection(-1);
}

// --- answers ---

bool HopperEnemy::ShouldChasePlayer() const {
    const auto approach = EnemyRules::ApproachOf(position);
    return approach && EnemyRules::HopperMeets(*approach, jumpHorizontalSpeed, meetTime);
}

bool HopperEnemy::IsPlayerInCircle(float radius) const {
    const Game* game = Game::Instance();
    if (game == nullptr || !game->HasPlayer()) return false;
    const physics::Vector2 d = game->GetPlayerPosition() - position;
    // Squared lengths are compared to spare a square root: for radius 12, an offset of (9, 7)
    // gives 130, below 144, and counts as inside; a hero exactly on the circle does not.
    return d.x * d.x + d.y * d.y < radius * radius;
}

void HopperEnemy::SetDirection(int value) {
    Character::SetDirection(value);
    EnemyRules::FaceDisplay(displayNode.Get(), value);
}

void HopperEnemy::SetState(State value) {
    if (state == value) return;
    state = value;
    if (value == State::ALERT) {
        if (engine::Animator* machine = animator.Get()) machine->SetTrigger("Alert");
    }
}

// --- the step ---

void HopperEnemy::UpdateState(float dt) {
    Character::UpdateState(dt);
    // Time on the ground between hops counts only once the hopping has begun.
    if (groundContact && hasStartedJump && timer > 0.0f) timer -= dt;

    switch (state) {
        case State::IDLE:
        case State::ALERT:
            if (!groundContact) {
                SetState(State::FALL);
                return;
            }
            // This branch is taken once. From then on the other one lets a hopper that has begun
            // through to the hop, while one that has not begun stops there after its alert check.
            if (!hasStartedJump && ShouldChasePlayer()) {
                SetDirection(1);
                hasStartedJump = true;
            } else {
                if (!isAlert && IsPlayerInCircle(alertRange)) {
                    isAlert = true;
                    SetState(State::ALERT);
                }
                if (!hasStartedJump) return;
            }
            // The timer is 0 before the first hop, so that hop comes in the same step as the
            // decision; jumpDelayTime holds back only the later ones.
            if (timer > 0.0f) return;
            // Counted before the test: with maxJumpNum 3, the counts 1 to 3 hop and 4 is refused,
            // which leaves it on the ground from then on.
            if (++jumpNum > maxJumpNum) return;
            Hop();
            break;
        case State::JUMP:
            // The rise is over when the vertical speed is no longer above 0; ground contact
            // decides whether a fall follows.
            if (body != nullptr && body->GetVelocity().y <= 0.0f) SetState(groundContact ? State::IDLE : State::FALL);
            break;
        case State::FALL:
            if (groundContact) SetState(State::IDLE);
            break;
    }
}

void HopperEnemy::Hop() {
    const Game* game = Game::Instance();
    if (body != nullptr && game != nullptr) {
        body->SetVelocity({-jumpHorizontalSpeed, game->GetJumpSpeed(body, jumpHeight)});
    }
    if (engine::Animator* machine = animator.Get()) {
        // A hop that comes before the last one's clip has used its trigger starts afresh.
        machine->ResetTrigger("Jump");
        machine->SetTrigger("Jump");
    }
    SetState(State::JUMP);
    // Set at take-off but counted down only while there is ground contact, so time in the air does
    // not use up the wait.
    timer = jumpDelayTime;
}

// --- hits, touches and death ---

bool HopperEnemy::GetHit(int damage, const physics::CollisionInfo& info) {
    return EnemyRules::TakeHit(*this, hp, damage, [&] {
        hitNormal = info.normal;
        Die();
    });
}

bool HopperEnemy::Die() {
    // The base decides whether this death goes ahead; a refusal skips the sound, the kill notice
    // and the droplets.
    if (!Character::Die()) return false;
    SoundMgr::Instance().PlaySFX_Enemy(dieSFX, false, false);
    if (Game* game = Game::Instance()) game->NotifyEnemyKill(position, name);
    ObjectSpawner* objects = ObjectSpawner::Instance();
    if (objects != nullptr && GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) > 0) {
        // Droplets thrown away from the blow.
        if (engine::SceneObject* blood = objects->SpawnSceneNode("AlienDeathBlood")) {
            // The droplets start half a unit from the centre on the side opposite hitNormal: a
            // normal of (1, 0) puts them 0.5 towards negative x, turned to point that way.
            const physics::Vector2 away{-hitNormal.x, -hitNormal.y};
            const physics::Vector2 at = GetCenterPosition() + away * BLOOD_OFFSET;
            engine::Transform& t = blood->GetTransform();
            t.SetPosition({at.x, at.y, 0.0f});
            t.SetLocalRotation(Alien::RotationFromUp(away));
        }
    }
    return true;
}

void HopperEnemy::CollisionCheck(const physics::CollisionInfo& info) {
    Character::CollisionCheck(info);
    if (CombatRules::TouchedHero(info) == nullptr) return;
    hitNormal = info.normal;
    EnemyRules::TouchHero(*this, info, EnemyRules::TouchKind::HARMLESS);
}

// These are the two triggers that SetState and Hop set; one added there belongs here too.
void HopperEnemy::ResetPool(engine::SceneObject& node) { EnemyRules::ResetDisplayMachine(node, {"Jump", "Alert"}); }
