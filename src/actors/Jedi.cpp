/*
 * Gives the hero an orb he throws and a dash in orb form. ShouldThrow measures the throw and
 * starts the attack, the clip's event then calls Throw, PostRun moves the orb along its path each
 * step, and CatchBall ends the flight. hasBall links these stages: while it is false no new throw
 * starts. The orb has a body of its own whose position is set each step, and the dash swaps the
 * hero's own shape for a round one.
 */
#include "actors/Jedi.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/Game.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/RayCastInfo.h"
#include "physics/Shape.h"

namespace {

// The orb hurts enemies and every obstacle, and flies through all of them.
constexpr int BALL_MASK = Game::ENEMY | Game::OBSTACLE_NON_DESTROYABLE | Game::OBSTACLE_DESTROYABLE;

}  // namespace

void Jedi::Reset() {
    Player::Reset();
    hasBall = true;
    ballNode.Reset();
    jediOrb.Reset();
    ballBody = nullptr;
    originalBodyShape = nullptr;
    dashBodyShape = nullptr;
    specialSkillSceneNode.Reset();
    ballDistance = ballMoveTime = ballMoveTimer = 0.0f;
}

void Jedi::SetSceneNode(engine::SceneObject* node) {
    Player::SetSceneNode(node);
    ballNode.Reset();
    jediOrb.Reset();
    if (node == nullptr) return;
    ballNode = node->FindDeep("BallNode");
    if (engine::SceneObject* hand = ballNode.Get()) jediOrb = hand->FindDeep("Orb");
}

void Jedi::InitObjectDef(const ObjectDef& definition) {
    Player::InitObjectDef(definition);
    maxBallDistance = GetObjectPropertyAsFloat("MaxBallDistance", maxBallDistance);
    minBallDistance = GetObjectPropertyAsFloat("MinBallDistance", minBallDistance);
    maxThrowTime = GetObjectPropertyAsFloat("MaxThrowTime", maxThrowTime);
    // The throw's length is measured against the reach, so without a reach there is no throw.
    if (maxBallDistance <= 0.0f) {
        engine::Log::Warning(name + ": MaxBallDistance " + std::to_string(maxBallDistance) +
                             " is not above 0; he will not throw");
    }
}

void Jedi::PostInit() {
    Player::PostInit();
    Game* game = Game::Instance();
    if (game == nullptr || body == nullptr) return;

    // The orb's own body: a sensor that rests, switched off, until it is thrown.
    physics::Shape* ballShape = game->GetShape();
    physics::Body* orbBody = game->GetBody();
    if (ballShape != nullptr && orbBody != nullptr) {
        ballShape->SetupCircle({0.0f, 0.0f}, ballRadius);
        orbBody->Setup();
        orbBody->AddShape(ballShape);
        orbBody->Init(position);
        orbBody->SetUserData(this);
        // HiddenBox opens on contact with this category.
        orbBody->SetCategory(Game::BULLET);
        orbBody->SetMask(BALL_MASK);
        orbBody->SetStatic(false);
        orbBody->SetGravityScale(0.0f);
        orbBody->SetSensor(true);
        orbBody->SetEnabled(false);
        orbBody->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { BallCollisionCheck(info); });
        game->AddBody(orbBody);
        ballBody = orbBody;
    }

    // The orb form's round body waits, switched off, beside his own.
    originalBodyShape = body->GetShape(0);
    if (physics::Shape* circle = game->GetShape()) {
        circle->SetupCircle(centerOffset, DASH_BODY_RADIUS);
        // Disabled before it is added, so that the two shapes are not both active at once.
        circle->SetEnabled(false);
        body->AddShape(circle);
        dashBodyShape = circle;
    }
}

// Throw leaves the orb without a parent, which is how one in flight is told here. It has to be
// hung back before the base clean-up deals with his node, or it would stay behind in the scene.
void Jedi::Unspawn() {
    // The orb always goes home with him.
    if (engine::SceneObject* orb = jediOrb.Get(); orb != nullptr && orb->Parent() == nullptr) CatchBall();
    Player::Unspawn();
    if (Game* game = Game::Instance(); game != nullptr && ballBody != nullptr) game->RemoveBody(ballBody);
    ballBody = nullptr;
    originalBodyShape = nullptr;
    dashBodyShape = nullptr;
    // The form is spawned on the first dash and kept for the later ones, so it is given up here
    // and not in EndDash.
    if (engine::SceneObject* form = specialSkillSceneNode.Get()) {
        if (ObjectSpawner* objects = ObjectSpawner::Instance()) objects->DestroySceneNode(form);
    }
    specialSkillSceneNode.Reset();
}

void Jedi::PopulateAttackClipInfos(ClipInfos& clipInfos, const ClipExtraInfoMap& mapping) {
    Player::PopulateAttackClipInfos(clipInfos, mapping);
    const auto found = mapping.find(std::string_view("Throw"));
    clipInfos.push_back({"Throw", found != mapping.end() ? found->second : nullptr});
}

bool Jedi::ProcessAnimationEvent(const std::string& name, const std::string& parameter) {
    if (Player::ProcessAnimationEvent(name, parameter)) return true;
    if (name == "Throw") {
        Throw();
        return true;
    }
    return false;
}

// --- the throw ---

void Jedi::UpdateAttackControl(float dt) {
    (void)dt;
    if (!CanStartAttack() || !hasBall) return;
    if (ShouldThrow()) SetAttackName("Throw", true);
}

// Answers whether something in attackMask lies ahead and, as a side effect, leaves the throw's
// distance and duration in ballDistance and ballMoveTime for UpdateBallFlight, so it must run
// before Throw. Both are zeroed first, so a refusal leaves no old values behind.
bool Jedi::ShouldThrow() {
    ballDistance = 0.0f;
    ballMoveTime = 0.0f;
    Game* game = Game::Instance();
    if (game == nullptr || body == nullptr || maxBallDistance <= 0.0f) return false;

    const float facing = static_cast<float>(direction);
    const physics::Vector2 start = position + handDetectOffset * facing;
    // A running hero catches up with the orb: the ray reaches as far as he will have run in half a throw.
    const float reach = maxBallDistance + body->GetVelocity().x * maxThrowTime * 0.5f;
    const physics::Vector2 end = start + physics::Vector2(reach * facing, 0.0f);
    physics::RayCastInfo hit;
    hit.fraction = 1.0f;
    if (!game->RayCast(start, end, attackMask, hit)) return false;

    // With a maxBallDistance of 6, a minimum of 2, a hit at fraction 0.5 and an offset of 0.5, the
    // orb goes 3.5 out; with a maxThrowTime of 1.2 that takes 0.7. A very near target still gets
    // the minimum plus the offset.
    ballDistance = std::max(maxBallDistance * hit.fraction, minBallDistance) + throwDistanceOffset;
    ballMoveTime = maxThrowTime * ballDistance / maxBallDistance;
    return true;
}

void Jedi::Throw() {
    PlayShootSound();
    ballMoveTimer = 0.0f;
    engine::SceneObject* hand = ballNode.Get();
    ballStartPos = position + GetNodeOffset(hand != nullptr ? &hand->GetTransform() : nullptr);
    ballCurrentPos = ballOldPos = ballStartPos;
    hasBall = false;
    if (ballBody != nullptr) {
        // From the hand, not from wherever the last throw ended.
        ballBody->SetPosition(ballStartPos);
        ballBody->SetVelocity({0.0f, 0.0f});
        ballBody->SetEnabled(true);
    }
    // Detached so that the orb no longer moves with the hand; SyncPosition then writes its local
    // position, which for a node without a parent is its place in the world.
    if (engine::SceneObject* orb = jediOrb.Get()) orb->SetParent(nullptr, true);
}

void Jedi::CatchBall() {
    if (engine::SceneObject* orb = jediOrb.Get()) {
        orb->SetParent(ballNode.Get(), false);
        engine::Transform& t = orb->GetTransform();
        // The flight wrote world coordinates here while the orb had no parent; under the hand they
        // would put it far off.
        t.SetLocalPosition({0.0f, 0.0f, 0.0f});
        t.SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (ballBody != nullptr) ballBody->SetEnabled(false);
    hasBall = true;
}

void Jedi::PostRun(float dt) {
    Player::PostRun(dt);
    if (!hasBall) UpdateBallFlight(dt);
}

void Jedi::UpdateBallFlight(float dt) {
    ballMoveTimer += dt;
    // A ballMoveTime of 0 also ends here, before anything is divided by it.
    if (ballMoveTimer >= ballMoveTime) {
        CatchBall();
        return;
    }
    // Out ahead of the hand and back along a half sine, with the height eased from the throw's to the hand's.
    const float facing = static_cast<float>(direction);
    const float a = ballMoveTimer / ballMoveTime;
    const physics::Vector2 hand{position.x + handDetectOffset.x * facing, position.y + handDetectOffset.y};
    const float pi = std::numbers::pi_v<float>;
    ballOldPos = ballCurrentPos;
    // Smoothstep: 0 at the throw, 0.5 half-way and 1 at the catch, level at both ends.
    const float ease = a * a * (3.0f - 2.0f * a);
    // With a ballDistance of 4 the orb is 4 ahead of the hand at a = 0.5 and closes on it as a
    // nears 1. The hand is measured afresh each step, so the orb returns to where he is now.
    ballCurrentPos = {hand.x + ballDistance * std::sin(pi * a) * facing,
                      ballStartPos.y + (hand.y - ballStartPos.y) * ease};
    if (ballBody == nullptr) return;
    ballBody->SetPosition(ballCurrentPos);
    // The x speed is the derivative of the sine path relative to the hand: forward at first, 0
    // half-way, then backward. The y speed is this step's change in height over dt, or 0 when dt
    // is 0.
    ballBody->SetVelocity({ballDistance * pi / ballMoveTime * std::cos(pi * a) * facing,
                           dt > 0.0f ? (ballCurrentPos.y - ballOldPos.y) / dt : 0.0f});
}

void Jedi::SyncPosition(float ratio) {
    Player::SyncPosition(ratio);
    if (hasBall) return;
    engine::SceneObject* orb = jediOrb.Get();
    // An orb with a parent hangs in the hand and must not be given world coordinates.
    if (orb == nullptr || orb->Parent() != nullptr) return;
    const float t = std::clamp(ratio, 0.0f, 1.0f);
    const physics::Vector2 shown = ballOldPos + (ballCurrentPos - ballOldPos) * t;
    orb->GetTransform().SetLocalPosition({shown.x, shown.y, 0.0f});
}

void Jedi::BallCollisionCheck(const physics::CollisionInfo& info) {
    // Only a contact's first step hurts, or the orb would strike again on every step in which it
    // overlaps a target.
    if (info.existingTime > 0.0f || info.other == nullptr) return;
    const int category = info.other->GetCategory();
    auto* target = static_cast<LevelObject*>(info.other->GetUserData());
    const int damage = GetFinalDamage(attackDamage);
    if ((category & Game::OBSTACLE) != 0) {
        if (const SoundDefine::SoundInfo& impact = GetImpactSound(); !impact.name.empty()) {
            PlaySFX(impact, SoundDefine::GroupName::WeaponHitObstacle);
        }
        if (target != nullptr) target->GetHit(damage, info);
    } else if (category == Game::ENEMY) {
        if (auto* enemy = dynamic_cast<Character*>(target)) enemy->GetHit(damage, info);
    }
}

// --- the orb form ---

void Jedi::StartDash(float time, int type) {
    // Read before the base call can change the answer. Only a dash of type 0 that has just begun
    // turns him into the orb; a call during a running dash leaves his form as it is.
    const bool wasDashing = IsDashing();
    Player::StartDash(time, type);
    if (wasDashing || !IsDashing() || type != 0) return;

    hasBall = false;
    if (specialSkillSceneNode.Get() == nullptr) {
        ObjectSpawner* objects = ObjectSpawner::Instance();
        engine::SceneObject* form = objects != nullptr ? objects->SpawnSceneNode(DASH_FORM_PATH, GetTransform()) : nullptr;
        if (form != nullptr) {
            form->SetName(DASH_FORM_NAME);
            // He swells into the orb the first time; later dashes show the form he already has.
            if (auto* grow = form->GetComponentInChildren<engine::Animator>(true)) {
                grow->Play(DASH_FORM_ANIMATION, -1, 0.0f);
            }
            form->GetTransform().SetLocalPosition({centerOffset.x, centerOffset.y, 0.0f});
            specialSkillSceneNode = form;
        }
    }
    if (engine::SceneObject* form = specialSkillSceneNode.Get()) form->SetActive(true);
    // EndDash undoes this swap of shapes and the sensor flag, so a change to one needs the other.
    if (originalBodyShape != nullptr) originalBodyShape->SetEnabled(false);
    if (dashBodyShape != nullptr) dashBodyShape->SetEnabled(true);
    if (body != nullptr) body->SetSensor(true);
}

void Jedi::EndDash() {
    // Read before the base call, which may change dashType.
    const bool ownDash = dashType == 0;
    Player::EndDash();
    if (!ownDash) return;
    hasBall = true;
    if (originalBodyShape != nullptr) originalBodyShape->SetEnabled(true);
    if (dashBodyShape != nullptr) dashBodyShape->SetEnabled(false);
    if (body != nullptr) body->SetSensor(false);
    if (engine::SceneObject* form = specialSkillSceneNode.Get()) form->SetActive(false);
}
