/*
 * Steers a spider from waiting through chase, leap and fall, and holds it on the face of a hero it
 * has killed. UpdateState makes the decisions, using ShouldChasePlayer and CanJump, while SetState
 * does the work of entering and leaving the hug. CollisionCheck only raises needHugFace, and the
 * following UpdateState acts on it. PostInit must run after the definition is read, because the
 * jump values come from jumpHeight.
 */
#include "actors/Spider.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "actors/EnemyRules.h"
#include "actors/Player.h"
#include "core/Game.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

void SpiderDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    EnemyRules::ReadDefField(document, "meetTime", meetTime);
    EnemyRules::ReadDefField(document, "mass", mass);
    EnemyRules::ReadDefField(document, "speed", speed);
    EnemyRules::ReadDefField(document, "jumpHeight", jumpHeight);
    EnemyRules::ReadDefField(document, "faceRange", faceRange);
    EnemyRules::ReadDefField(document, "hugFaceTime", hugFaceTime);
}

// --- set-up ---

void Spider::Reset() {
    Character::Reset();
    state = State::IDLE;
    needHugFace = false;
    hugOffset = {};
    timer = 0.0f;
    displayNode.Reset();
}

void Spider::SetSceneNode(engine::SceneObject* node) {
    Character::SetSceneNode(node);
    displayNode = EnemyRules::FindDisplay(node);
}

void Spider::SetupBody() {
    Character::SetupBody();
    EnemyRules::SetupMovingBody(*body, CombatRules::GROUND_ENEMY, mass);
}

void Spider::InitSectionProperties(const std::vector<std::string>& sectionProperties) {
    Character::InitSectionProperties(sectionProperties);
    // InitObjectDef assigns meetTime outright, so this offset survives only when it is added
    // afterwards.
    meetTime += EnemyRules::SectionMeetTimeOffset(sectionProperties);
}

void Spider::InitObjectDef(const ObjectDef& definition) {
    Character::InitObjectDef(definition);
    // A definition of another type leaves the values as they are.
    if (const auto* def = dynamic_cast<const SpiderDef*>(&definition)) {
        meetTime = def->meetTime;
        mass = def->mass;
        speed = def->speed;
        jumpHeight = def->jumpHeight;
        faceRange = def->faceRange;
        hugFaceTime = def->hugFaceTime;
    }
}

void Spider::PostInit() {
    Character::PostInit();
    const Game* game = Game::Instance();
    if (game == nullptr || body == nullptr) return;
    jumpSpeed = game->GetJumpSpeed(body, jumpHeight);
    const float gravity = game->GetGravity();
    // Time to the top of the leap: a jump speed of 12 under gravity 30 gives 0.4 s. Without
    // gravity it is 0, which rules out leaps at any distance.
    jumpTime = gravity > 0.0f ? jumpSpeed / gravity : 0.0f;
    // Measured from the spider's position to the top of its body, as IsHitPlayerFace needs it.
    height = body->GetAABB().max.y - position.y;
}

// --- answers ---

bool Spider::ShouldChasePlayer(physics::Vector2 heroPosition) const {
    const auto approach = EnemyRules::ApproachOf(position);
    if (!approach) return false;
    EnemyRules::Approach at = *approach;
    // The approach is taken from the spider's place, but the hero's x is the one the caller
    // passed.
    at.heroX = heroPosition.x;
    return EnemyRules::SpiderMeets(at, speed, meetTime);
}

// Predicts both heights at the moment the two meet. With the spider at (10, 0), the hero at (7, 0)
// running at 5, speed 5, jump speed 12 and gravity 30, they meet after 3 / 10 = 0.3 s, when the
// spider is at 3.6 - 1.35 = 2.25. A hero 2.5 tall is hit; one 2 tall is cleared, so it does not
// leap.
bool Spider::CanJump(physics::Vector2 p) const {
    const Game* game = Game::Instance();
    // The hero must still be to its left; level with it or past it there is no leap.
    if (game == nullptr || !game->IsPlayerPlaying() || !(position.x - p.x > 0.0f)) return false;
    const physics::Vector2 v = game->GetPlayerVelocity();
    const float g = game->GetGravity();
    // Running away from it as fast as it runs, he is never met.
    const float closing = v.x + speed;
    if (!(closing > 0.0f)) return false;
    const float t = (position.x - p.x) / closing;
    // Only the rising half of the leap counts.
    if (t > jumpTime) return false;
    const float s = position.y + t * jumpSpeed - 0.5f * g * t * t;
    // A standing hero would sink through the ground in this formula, so his feet are kept at the
    // spider's level or above.
    const float h = std::max(p.y + v.y * t - 0.5f * g * t * t, position.y);
    return h < s && s < h + game->GetPlayerHeight();
}

bool Spider::IsHitPlayerFace() const {
    const Game* game = Game::Instance();
    if (game == nullptr || !game->HasPlayer()) return false;
    const physics::Vector2 hero = game->GetPlayerPosition();
    // It has to be on the side he runs towards, or exactly level with him.
    if (position.x < hero.x) return false;
    const float top = hero.y + game->GetPlayerHeight();
    if (position.y > top) return false;
    // With his feet at 0, a height of 2 and a faceRange of 0.5, its top must reach 1.5.
    return position.y + height >= top - faceRange;
}

void Spider::SetDirection(int value) {
    Character::SetDirection(value);
    EnemyRules::FaceDisplay(displayNode.Get(), value);
}

void Spider::SetState(State value) {
    // Setting the same state again must not restart the hug timer.
    if (state == value) return;
    // Undone here, on leaving, so that every way out of the hug gives back gravity, the body and
    // the upright display.
    if (state == State::HUG_FACE) {
        if (body != nullptr) {
            body->SetGravityScale(1.0f);
            body->SetEnabled(true);
        }
        if (engine::SceneObject* display = displayNode.Get()) display->GetTransform().SetLocalRotation(0.0f);
    }
    state = value;
    if (value == State::HUG_FACE) {
        if (body != nullptr) {
            body->SetVelocity({});
            body->SetGravityScale(0.0f);
            // While it clings, the body takes no part in physics; UpdateState places the spider
            // itself.
            body->SetEnabled(false);
        }
        if (engine::SceneObject* display = displayNode.Get()) {
            display->GetTransform().SetLocalRotation(HUG_FACE_ROTATE_ANGLE * static_cast<float>(direction));
        }
        timer = hugFaceTime;
    }
}

// --- the step ---

void Spider::UpdateState(float dt) {
    Character::UpdateState(dt);
    const Game* game = Game::Instance();
    const bool hasHero = game != nullptr && game->HasPlayer();
    const physics::Vector2 p = hasHero ? game->GetPlayerPosition() : physics::Vector2{};
    if (needHugFace && hasHero) {
        // The flag waits until a hero is present, then is used up once.
        needHugFace = false;
        // The gap at the moment of the hit, kept for the whole hug: spider (10, 1) and hero (9.5,
        // 0) give (0.5, 1).
        hugOffset = position - p;
        SetState(State::HUG_FACE);
    }
    switch (state) {
        case State::IDLE:
            if (!groundContact) {
                SetState(State::FALL);
            } else if (ShouldChasePlayer(p)) {
                SetState(State::CHASE);
            }
            break;
        case State::CHASE:
            if (!groundContact) {
                SetState(State::FALL);
            } else if (CanJump(p)) {
                // The leap keeps the running speed, which CanJump assumed when it worked out the
                // meeting.
                if (body != nullptr) body->SetVelocity({speed * static_cast<float>(direction), jumpSpeed});
                SetState(State::JUMP);
            } else if (!ShouldChasePlayer(p)) {
                SetState(State::IDLE);
            } else {
                // The hero comes from the left, so the chase faces that way.
                SetDirection(-1);
                if (body != nullptr) body->SetVelocityX(GetMoveGroundSpeed(speed * static_cast<float>(direction)));
            }
            break;
        case State::JUMP:
            // JUMP lasts only while it rises; from the top on it is FALL, or IDLE if it already
            // stands.
            if (body != nullptr && body->GetVelocity().y <= 0.0f) SetState(groundContact ? State::IDLE : State::FALL);
            break;
        case State::FALL:
            if (groundContact) SetState(State::IDLE);
            break;
        case State::HUG_FACE:
            timer -= dt;
            // Losing the hero ends the hug early, since there is no face left to follow.
            if (timer < 0.0f || !hasHero) {
                SetState(State::FALL);
            } else {
                Move(p + hugOffset);
            }
            break;
    }
}

// --- touches ---

void Spider::CollisionCheck(const physics::CollisionInfo& info) {
    Character::CollisionCheck(info);
    EnemyRules::TouchHooks hooks;
    // Only a hit on his face kills him; his feet and back it merely bumps.
    hooks.mayKill = [](LevelObject& enemy, const Player&) { return static_cast<Spider&>(enemy).IsHitPlayerFace(); };
    if (EnemyRules::TouchHero(*this, info, EnemyRules::TouchKind::DEADLY, hooks) == EnemyRules::TouchOutcome::KILLED_HERO) {
        needHugFace = true;
    }
}
