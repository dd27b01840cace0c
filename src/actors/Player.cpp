/*
 * Drives the hero through running, jumping, dashing, death and the ship's rescue. Jump and
 * JumpDown merely leave requests; UpdateState answers them in its next step, runs the function of
 * the current state, looks for a fall into a hole, then refreshes power-ups, shield and collision
 * mask. After Reset, state changes go through SetState, which undoes the body settings of the
 * state being left before it makes those of the new one. StartJump, Land, StartDash and EndDash
 * set velocities and flags around that call, so the order of their lines matters.
 */
#include "actors/Player.h"

#include <algorithm>
#include <cmath>

#include "actors/LadderCtrler.h"
#include "actors/Spaceship.h"
#include "core/Game.h"
#include "core/GameUtility.h"
#include "core/GraphicProfiler.h"
#include "core/ObjectDef.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/Constants.h"
#include "physics/RayCastInfo.h"
#include "physics/Shape.h"
#include "progression/GameSettingMgr.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"
#include "ui/UIManager.h"

namespace {

// Indexed by the value of State, so the names must stand in the enum's order and a new state needs
// its entry here.
constexpr std::array<std::string_view, 7> STATE_NAMES = {"IDLE", "MOVE", "JUMP", "DIE", "REINCARNATE", "DASH",
                                                         "SEARCH_GROUND"};

bool EffectsOn() { return GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) >= 1; }

}  // namespace

Player::Player() = default;
Player::~Player() = default;

std::string Player::GetStateName() const {
    const auto index = static_cast<std::size_t>(state);
    return index < STATE_NAMES.size() ? std::string(STATE_NAMES[index]) : std::string();
}

// --- set-up ---

void Player::Reset() {
    Character::Reset();
    // The layers and melee data belong to one spawn.
    attackHitBoxBodies.clear();
    attackHitBoxShapeCounts.clear();
    numAttackHitBoxBodies = 0;
    attackNameMap.clear();
    meleeAttackDetectInfos.clear();
    canCancelAttack = false;
    actionController.reset();
    attackActionController.reset();
    faceActionController.reset();
    material.reset();
    animator.Reset();
    armature.Reset();
    hangPointNode.Reset();
    setupPose.clear();
    // The references are dropped and the effects released before the fields below take their
    // starting values, so a new spawn does not hold on to the previous one's nodes.
    ReleaseEffects();
    dustBurst.Reset();
    soundPack.reset();
    ladder.Reset();
    spaceship.Reset();
    colorMixTime = colorMixTimer = 0.0f;
    timer = 0.0f;
    hasFallenOutOfScreen = false;

    // A new hero starts running, without entry actions, and counts as standing for his first step.
    state = State::MOVE;
    speed = 0.0f;
    // Without this the first UpdateGroundState would take him for having walked off an edge and
    // start a fall.
    groundContact = true;
    curAirJump = 0;
    jumpDelayTimer = 0.0f;
    isFastFalling = false;
    shouldIgnoreGround = false;
    ignoreGroundY = 0.0f;
    mass = 1.0f;
    enableReincarnate = true;
    reincarnateStep = ReincarnateStep::NONE;
    // Minus one means undecided: the rescue waits in CHECK_REVIVE until this becomes 1 for a
    // revival or another value for capture.
    revivableStatus = -1;
    needJump = needJumpDown = needDash = false;
    dashDir = 0;
    dashTime = 0.0f;
    dashType = 0;

    // Nothing lasting from a previous hero.
    isInvincible = false;
    invincibleTime = 0.0f;
    hasMedalLock = hasSpeedBoost = isInFrenzy = hasMedalBonus = hasDamageBonus = false;
    medalLockTime = speedBoostTime = frenzyTime = medalBonusTime = damageBonusTime = 0.0f;
    medalBonusMuliplier = 1.0f;
    baseMedalMultiplier = 1.0f;
    dashValueMax = GameSettingMgr::Instance().MaxDashValue();
    dashDropSpeedValue = 0.0f;
    currentDashValue = 0.0f;
    lockAttack = false;
    shieldColor = shieldColor2 = engine::Color::White();
}

void Player::SetupBody() {
    Character::SetupBody();
    body->SetCategory(Game::PLAYER);
    body->SetMask(normalCollisionMask);
    body->SetStatic(false);
    body->SetMass(mass);
    // He slides along the ground at exactly the speed he gives himself.
    body->SetFriction(0.0f);
    // Asked about other bodies during collision, this is what lets him pass through a one-way
    // platform while shouldIgnoreGround is set.
    body->SetShouldCollideCheck([this](physics::Body* other) { return ShouldCollideEnvironment(other); });
}

void Player::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    // The hero's values are his named properties; the definition's fields of the same names are not read.
    targetSpeed = GetObjectPropertyAsFloat("Speed");
    jumpHeight = GetObjectPropertyAsFloat("JumpHeight");
    airJumpCount = GetObjectPropertyAsInt("AirJumpCount");
    airJumpHeight = GetObjectPropertyAsFloat("AirJumpHeight");
    dashDistance = GetObjectPropertyAsFloat("DashDistance");
    dashSpeed = GetObjectPropertyAsFloat("DashSpeed");
    jumpDownSpeed = GetObjectPropertyAsFloat("JumpDownSpeed");
    shieldColor = GetObjectPropertyAsColor("ShieldColor");
    shieldColor2 = GetObjectPropertyAsColor("ShieldColor2");
}

void Player::PostRun(float dt) {
    LevelObject::PostRun(dt);
    // Melee hit boxes go where he went.
    for (physics::Body* hitBox : attackHitBoxBodies) {
        // Copied after the base PostRun, so the hit boxes get the velocity and position he ends
        // the step with.
        hitBox->SetVelocity(body->GetVelocity());
        hitBox->SetPosition(body->GetPosition());
    }
}

void Player::Unspawn() {
    // His auras go back to their pools first: leaving, his scene object may be destroyed, and them with it.
    ReleaseEffects();
    // His node is detached before the ship is destroyed further down, since he may still be
    // hanging from it.
    if (engine::SceneObject* node = GetSceneNode()) node->SetParent(nullptr, true);
    LevelObject::Unspawn();
    if (material) material->SetFloat("_MixRatio", 0.0f);
    if (Game* game = Game::Instance()) {
        // The list holds plain pointers, so the bodies are taken out of the game before the list
        // forgets them.
        for (physics::Body* hitBox : attackHitBoxBodies) game->RemoveBody(hitBox);
    }
    attackHitBoxBodies.clear();
    if (Spaceship* ship = spaceship.Get()) ship->Destroy();
    spaceship.Reset();
    if (LadderCtrler* held = ladder.Get()) held->End();
    ladder.Reset();
    ReleaseEffects();
    if (engine::SceneObject* dust = dustBurst.Get()) dust->Destroy();
    dustBurst.Reset();
    // The tint and the mix ratio are put back before the material is let go, so they do not stay
    // behind on it.
    if (material) material->SetColor("_Color", engine::Color::White());
    material.reset();
    LoadSoundPacks(false);
}

bool Player::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)damage;
    (void)info;
    Game* game = Game::Instance();
    // The amount of damage plays no part: a hit asks the game to kill him, and the game's answer
    // is returned.
    return game != nullptr && game->KillPlayer();
}

// --- requests ---

void Player::Jump() {
    // The delay set by StartJump keeps a quick second tap from spending an air jump at once, and a
    // slam cannot be broken off by a jump.
    if (jumpDelayTimer > 0.0f || isFastFalling) return;
    needJump = true;
}

void Player::JumpDown() {
    if (isFastFalling) return;
    needJumpDown = true;
}

// --- the state machine ---

void Player::SetState(State newState, bool force) {
    // Staying in the same state skips the leaving code as well. A slam begun in mid-air relies on
    // this: StartJump has just set isFastFalling, and the JUMP case below would clear it.
    if (newState == state && !force) return;
    const State oldState = state;

    // A hero not yet set up has no body: his state still changes, his body's settings come with it.
    physics::Body* const own = body;

    // Friction: none while he runs or flies, so his speed is exactly his own.
    if (own != nullptr) own->SetFriction(newState == State::MOVE || newState == State::JUMP ? 0.0f : DEFAULT_FRICTION);

    // Leaving the old state.
    switch (oldState) {
        case State::JUMP:
            // Both flags belong to one spell in the air. Land has to read isFastFalling before it
            // changes the state.
            isFastFalling = false;
            shouldIgnoreGround = false;
            break;
        case State::REINCARNATE:
            // Left set, this flag would keep UpdateState from noticing his next fall into a hole.
            hasFallenOutOfScreen = false;
            if (own != nullptr) {
                own->SetGravityScale(1.0f);
                own->SetVelocity({});
            }
            break;
        case State::DASH:
            if (own != nullptr) {
                own->SetGravityScale(1.0f);
                own->SetSensor(false);
            }
            // In a frenzy the gauge is full again as soon as a dash ends.
            if (isInFrenzy) currentDashValue = static_cast<float>(dashValueMax);
            break;
        default: break;
    }

    state = newState;
    engine::Log::Info("[Player] " + name + " " + std::string(STATE_NAMES[static_cast<std::size_t>(oldState)]) +
                      " -> " + GetStateName());

    // Entering the new one.
    switch (newState) {
        case State::IDLE: SetActionType(oldState == State::JUMP ? ActionType::LAND : ActionType::IDLE, false); break;
        case State::MOVE: SetActionType(oldState == State::JUMP ? ActionType::LAND : ActionType::RUN, false); break;
        case State::JUMP: break;  // the jump start chose the clip
        case State::DIE:
            StopInvincible();
            timer = DEAD_WAIT_TIME;
            // Just the sideways motion stops, so a hero killed in the air still falls to the
            // ground or out of the screen.
            if (own != nullptr) own->SetVelocityX(0.0f);
            SetActionType(ActionType::IDLE, false);
            break;
        case State::REINCARNATE:
            if (material) material->SetColor("_Color", engine::Color::White());
            reincarnateStep = ReincarnateStep::UP;
            revivableStatus = -1;
            if (own != nullptr) {
                // This scale carries him up to the ship; the UP step of UpdateReincarnateState
                // stops him once he is above the holding height.
                own->SetGravityScale(REINCARNATE_UP_GRAVITY_SCALE);
                own->SetVelocity({});
            }
            SpawnSpaceship();
            SetActionType(ActionType::DEATH, false);
            break;
        case State::DASH:
            if (own != nullptr) {
                own->SetGravityScale(0.0f);
                own->SetVelocityY(0.0f);
                own->SetVelocityX(dashType == 1 ? DASH_HELICOPTER_SPEED : dashSpeed);
                // Nothing stops a dash; its contacts are still reported.
                own->SetSensor(true);
            }
            // The dash starts from a full gauge, which UpdateDashState drains and whose emptying
            // ends it.
            currentDashValue = static_cast<float>(dashValueMax);
            dashTime = 0.0f;
            SetActionType(dashType == 1 ? ActionType::HANG_LADDER : ActionType::DASH, false);
            break;
        case State::SEARCH_GROUND: break;
    }
}

void Player::UpdateState(float dt) {
    // Without a body there is nothing to steer; his requests wait for a hero who has one.
    if (body == nullptr) return;

    // Timers and the run speed.
    if (jumpDelayTimer > 0.0f) jumpDelayTimer -= dt;
    const float step = SPEED_CHANGE_RATE * dt;
    // Moves speed towards the target without overshooting: from 5 with a target of 8 and a step of
    // 0.2 it becomes 5.2, and from 7.9 it stops at 8. Slowing down works the same way.
    speed = speed < targetSpeed ? std::min(targetSpeed, speed + step) : std::max(targetSpeed, speed - step);

    // The kind's weapon.
    if (IsPlaying() && !lockAttack && (!IsDashing() || (dashType == 0 && CanAttackWhileDashing()))) {
        UpdateAttackControl(dt);
    }

    // Touching ground gives the air jumps back, even on the way up.
    if (groundContact) curAirJump = airJumpCount;

    // Handled before the switch, so the dash state already runs in the step that asked for it. A
    // distance of 20 at speed 10 lasts 2 seconds.
    if (needDash && IsPlaying()) StartDash(dashDistance / dashSpeed, 0);

    switch (state) {
        case State::IDLE:
        case State::MOVE: UpdateGroundState(); break;
        case State::JUMP: UpdateJumpState(dt); break;
        case State::DIE: UpdateDieState(dt); break;
        case State::REINCARNATE: UpdateReincarnateState(dt); break;
        case State::DASH: UpdateDashState(dt); break;
        case State::SEARCH_GROUND: break;
    }

    // Falling into a hole.
    if (state == State::IDLE || state == State::MOVE || state == State::JUMP || state == State::DIE) {
        // DIE is among the states tested, so a hero killed in the air who then drops into a hole
        // is still marked as fallen, which UpdateDieState needs. The flag keeps the sound from
        // repeating on the way down.
        if (!hasFallenOutOfScreen && position.y < DEAD_Y) {
            SoundMgr::Instance().PlaySFX_Environment(SoundDefine::ENVIRONMENT::FALL_HOLE);
            hasFallenOutOfScreen = true;
            Die();
        }
        // Dying began with the IDLE clip; the DEATH clip waits until he touches the ground.
        if (state == State::DIE && groundContact && !hasFallenOutOfScreen) SetActionType(ActionType::DEATH, false);
    }

    // The slam impact measures the last step spent in the air.
    if (!groundContact) airVelocity = body->GetVelocity();

    UpdatePowerups(dt);
    UpdateShield();
    // Comes after the state functions, so a state entered in this step already has its own mask at
    // the end of it.
    ApplyCollisionMask();

    // A request lives for one step only.
    needJump = needJumpDown = needDash = false;
}

void Player::UpdateGroundState() {
    if (!groundContact) {
        StartJump(0);  // walked off an edge
        return;
    }
    // Tested before the jump: when both are asked for in one step, the swipe wins and the jump is
    // dropped with the other requests.
    if (needJumpDown) {
        // Only a one-way platform lets him through; on solid ground the swipe does nothing.
        if (isGroundOneWay && body->GetVelocity().y <= 0.0f) StartJump(3);
        return;
    }
    if (needJump) {
        StartJump(1);
        return;
    }
    // A result of zero or less leaves the velocity alone and turns him to IDLE, where SetState
    // gives him DEFAULT_FRICTION in place of the frictionless run.
    const float v = GetMoveGroundSpeed(RunSpeed());
    if (v > 0.0f) {
        body->SetVelocityX(v);
        SetState(State::MOVE);
    } else {
        SetState(State::IDLE);
    }
}

void Player::UpdateJumpState(float dt) {
    jumpTime += dt;
    const float vy = body->GetVelocity().y;
    // The pass through a platform runs out after a short time in the air, so that he can land on
    // that same platform again.
    if (shouldIgnoreGround && airTime > JUMP_DOWN_AIR_TIME) shouldIgnoreGround = false;

    // A slam goes before an air jump, and both go before landing. Landing also needs a vertical
    // speed of zero or less, since just after take-off the ground contact may still be reported
    // while he rises.
    if (needJumpDown) {
        StartJump(3);
    } else if (!groundContact && curAirJump >= 1 && needJump) {
        StartJump(2);
    } else if (groundContact && vy <= 0.0f) {
        Land();
    }
}

void Player::Land() {
    // Remembered here because SetState clears isFastFalling when he leaves JUMP further down.
    const bool wasSlam = isFastFalling;
    engine::Log::Info("[Player] " + name + (wasSlam ? " lands a slam at " : " lands at ") +
                      engine::Invariant::FormatFloat(-airVelocity.y) + " units a second at " +
                      engine::Invariant::FormatFloat(position.x) + ", " + engine::Invariant::FormatFloat(position.y));
    if (wasSlam) {
        CheckJumpDownExplosion();
    } else if (jumpTime > LANDING_AIR_TIME) {
        PlayLandingDust();
        if (soundPack) PlaySFX(soundPack->landing, SoundDefine::GroupName::PlayerLanding);
    } else {
        PlaySFX(SoundDefine::CHARACTER::FOOTSTEP);
    }

    const float v = GetMoveGroundSpeed(RunSpeed());
    if (v > 0.0f) {
        body->SetVelocityX(v);
        SetState(State::MOVE);
    } else {
        SetState(State::IDLE);
    }
    // Leaving the air ended the slam; the clip still tells which landing it was.
    SetActionType(wasSlam ? ActionType::SLAM_LAND : ActionType::LAND, false);
}

void Player::CheckJumpDownExplosion() {
    // How much faster than the slam itself he hit the ground.
    const float a = -airVelocity.y - jumpDownSpeed;
    SoundMgr& sounds = SoundMgr::Instance();
    if (a < JUMP_DOWN_EXPLOSION_MIN_SPEED_OFFSET) {
        sounds.PlaySFX_CharacterShared(SoundDefine::CHARACTER_SHARED::DOWN_ATTACK_SMALL);
        PlayLandingDust();
        return;
    }

    sounds.PlaySFX_CharacterShared(SoundDefine::CHARACTER_SHARED::DOWN_ATTACK_LAND);
    // Maps the excess speed onto 0 to 1 between the two offsets. Halfway gives 0.5, which makes
    // the camera value 2 and the impact scale the middle of its range; anything faster than the
    // upper offset counts as 1.
    const float t = std::clamp((a - JUMP_DOWN_EXPLOSION_MIN_SPEED_OFFSET) /
                                   (JUMP_DOWN_EXPLOSION_MAX_SPEED_OFFSET - JUMP_DOWN_EXPLOSION_MIN_SPEED_OFFSET),
                               0.0f, 1.0f);
    Game* game = Game::Instance();
    if (game == nullptr) return;
    game->ShakeCamera(JUMP_DOWN_SHAKE_AMOUNT, SLAM_CAMERA_SHAKE_TIME);
    game->SetGameCameraState(CameraState::SwipeDown, 1.0f + 2.0f * t);
    const float scaleValue = JUMP_DOWN_EXPLOSION_MIN_SCALE + (JUMP_DOWN_EXPLOSION_MAX_SCALE - JUMP_DOWN_EXPLOSION_MIN_SCALE) * t;
    SpawnSlamImpact({scaleValue, scaleValue});
}

void Player::UpdateDieState(float dt) {
    if (!enableReincarnate) return;
    Game* game = Game::Instance();
    // Two ways lead to the rescue: the wait on the ground runs out, or he has fallen and even his
    // top edge is below the screen. Without enableReincarnate he stays in DIE.
    if (groundContact) {
        // He lies still a moment before the ship comes.
        timer -= dt;
        if (timer <= 0.0f) SetState(State::REINCARNATE);
    } else if (hasFallenOutOfScreen && game != nullptr && position.y + topOffset < game->GetScreenBottom()) {
        SetState(State::REINCARNATE);
    }
}

void Player::UpdateReincarnateState(float dt) {
    Game* game = Game::Instance();
    if (game == nullptr) return;
    Spaceship* ship = spaceship.Get();
    switch (reincarnateStep) {
        case ReincarnateStep::UP: {
            // The same height at which SpawnSpaceship makes the ship appear, so he meets it there.
            const float holdY = game->GetScreenTop() + REINCARNATE_PLAYER_OFFSET;
            if (position.y <= holdY) break;
            // The ship takes him: from now on it moves him on screen.
            SetPosition({position.x, holdY});
            if (ship != nullptr) ship->AttachPlayer(GetTransform());
            SetLockDisplay(true);
            body->SetGravityScale(0.0f);
            body->SetVelocity({});
            reincarnateStep = ReincarnateStep::CHECK_REVIVE;
            break;
        }
        case ReincarnateStep::CHECK_REVIVE:
            // Nothing moves on until revivableStatus is decided from outside this function; the
            // ship holds him meanwhile.
            if (revivableStatus == -1) break;
            if (revivableStatus == 1) {
                body->SetVelocity({REINCARNATE_FLY_SPEED, 0.0f});
                reincarnateStep = ReincarnateStep::FLY;
                // The shortest flight: a distance of 30 at speed 10 gives 3 seconds. After that he
                // is carried further until CheckGround finds a place.
                timer = REINCARNATE_FLY_DISTANCE / REINCARNATE_FLY_SPEED;
                currentDashValue = static_cast<float>(dashValueMax);
                SetActionType(ActionType::REVIVE, false);
                if (ship != nullptr) ship->Fly();
            } else {
                reincarnateStep = ReincarnateStep::CAPTURED;
                if (ship != nullptr) ship->Away();
            }
            break;
        case ReincarnateStep::CAPTURED:
            // Without a ship there is nothing to wait for: he is as good as gone.
            if (ship == nullptr || ship->HasGotAway()) reincarnateStep = ReincarnateStep::DONE_CAPTURED;
            break;
        case ReincarnateStep::DONE_CAPTURED: break;  // Game ends the run
        case ReincarnateStep::FLY:
            if (timer > 0.0f) {
                timer -= dt;
                break;
            }
            // Carried on until there is flat ground to drop him on.
            if (!CheckGround()) break;
            if (ship != nullptr) ship->Drop();
            reincarnateStep = ReincarnateStep::DROP;
            body->SetVelocityX(0.0f);
            StartReincarnateDrop();
            break;
        case ReincarnateStep::DROP: {
            if (!UpdateReincarnateDrop(dt)) break;
            // He is freed from the ship and his display unlocked before the ship explodes, so that
            // he does not go with it.
            if (engine::SceneObject* node = GetSceneNode()) node->SetParent(nullptr, true);
            SetLockDisplay(false);
            if (ship != nullptr) ship->Explode();
            spaceship.Reset();
            StartInvincible(REINCARNATE_INVINCIBLE_TIME);
            // Leaves REINCARNATE through SetState, which restores full gravity and clears his
            // velocity, so he drops straight down from here.
            StartJump(0);
            if (soundPack) PlaySFX(soundPack->revive, SoundDefine::GroupName::SFX);
            break;
        }
        case ReincarnateStep::NONE: break;
    }
}

void Player::UpdateDashState(float dt) {
    // Height: the helicopter holds him at the ground's height; his own dash steers between the ground's height
    // and the top of the screen.
    if (dashType == 1) {
        // The speed that brings him to height 0 within one step: at height 0.5 with a step of 0.02
        // it is -25.
        body->SetVelocityY(-position.y / dt);
    } else {
        const Game* game = Game::Instance();
        const float top = game != nullptr ? game->GetScreenTop() - topOffset : 0.0f;
        if (position.y < top) {
            // Below ground height he is steered up whatever direction was asked for.
            if (position.y < 0.0f) dashDir = 1;
            body->SetVelocityY(DASH_STEER_SPEED * static_cast<float>(dashDir));
        } else {
            body->SetVelocityY(0.0f);
        }
    }

    // The gauge drains over the dash's length.
    dashTime += dt;
    // With a maximum of 100 and a dash of 2 seconds, StartDash sets a drain of 50 a second. The
    // empty gauge ends the dash, not dashTime.
    currentDashValue -= dashDropSpeedValue * dt;
    if (currentDashValue <= 0.0f) EndDash();
}

// --- jumps ---

void Player::StartJump(int type) {
    // The type is 0 for a fall without a push, 1 for a jump from the ground, 2 for a jump in the
    // air and 3 for a slam. It also indexes JUMP_NAMES below, so other values are not allowed.
    SoundMgr& sounds = SoundMgr::Instance();

    // Effects, sound and the count of air jumps.
    if (type == 2) {
        // Returns before anything has changed, so an air jump he does not have leaves his velocity
        // and state alone.
        if (curAirJump < 1) return;
        --curAirJump;
        if (EffectsOn()) {
            if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
                if (engine::SceneObject* puff = objects->SpawnSceneNode("Dust_Burst_Jump")) {
                    puff->GetTransform().SetPosition({position.x, position.y, 0.0f});
                }
            }
        }
        if (soundPack) PlaySFX(soundPack->doubleJump, SoundDefine::GroupName::PlayerJump2nd);
        RunRecord::Instance().Add(RecordElement::DOUBLE_JUMP, 1);
    } else if (type == 1 || type == 3) {
        if (soundPack) PlaySFX(soundPack->jump, SoundDefine::GroupName::PlayerJump);
    }

    // Velocity.
    if (type == 3) {
        // A slam does not slow a faster fall: with a slam speed of 20, a velocity of -30 stays,
        // while one of 5 becomes -20.
        body->SetVelocityY(std::min(body->GetVelocity().y, -jumpDownSpeed));
    } else if (type == 1 || type == 2) {
        body->SetVelocityX(RunSpeed() * static_cast<float>(direction));
        const Game* game = Game::Instance();
        const float height = type == 1 ? jumpHeight : airJumpHeight;
        body->SetVelocityY(game != nullptr ? game->GetJumpSpeed(body, height) : 0.0f);
    }

    isFastFalling = type == 3;
    jumpStartY = position.y;
    jumpTime = 0.0f;

    // A one-way platform he leaves or drops through lets him pass for a moment; a slam drops through only when
    // he has stood on it a little while.
    if (type == 1) {
        shouldIgnoreGround = true;
        ignoreGroundY = position.y;
    } else if (type == 3) {
        // When this test fails, the flag keeps its former value, so a slam started in the air does
        // not cut short a pass already under way.
        if (groundContact && groundTime > JUMP_DOWN_GROUND_TIME) {
            shouldIgnoreGround = true;
            ignoreGroundY = position.y;
        }
    } else {
        shouldIgnoreGround = false;
    }

    if (type == 1 || type == 2) jumpDelayTimer = JUMP_DELAY;

    // Clip, sounds and records.
    if (type == 3) {
        SetActionType(ActionType::SLAM_FALL, false);
        sounds.PlaySFX_CharacterShared(SoundDefine::CHARACTER_SHARED::DOWN_ATTACK_WHOOSE);
        RunRecord::Instance().Add(RecordElement::SWIPE_DOWN, 1);
    } else if (type == 1 || type == 2) {
        SetActionType(ActionType::JUMP, true);
    } else {
        SetActionType(ActionType::FALL, false);
        RunRecord::Instance().Add(RecordElement::SWIPE_DOWN, 1);
    }

    StopLandingDust();
    static constexpr std::array<std::string_view, 4> JUMP_NAMES = {"falls", "jumps", "jumps in the air", "slams"};
    engine::Log::Info("[Player] " + name + " " + std::string(JUMP_NAMES[static_cast<std::size_t>(type)]) +
                      (shouldIgnoreGround && type == 3 ? " through the platform" : "") + " at " +
                      engine::Invariant::FormatFloat(position.x) + ", " + engine::Invariant::FormatFloat(position.y));
    // Comes last: the flags and velocity are set by then, and entering JUMP changes neither of
    // them.
    SetState(State::JUMP);
}

bool Player::ShouldCollideEnvironment(const physics::Body* other) const {
    if (other == nullptr || other->GetCategory() != Game::ENVIRONMENT || !shouldIgnoreGround) return true;
    // The platform is recognised by its height: it must lie where his feet were when ignoreGroundY
    // was taken. One-way platforms at other heights still hold him, and so does solid ground at
    // the same height.
    if (std::abs(other->GetPosition().y - ignoreGroundY) > physics::Constants::EPSILON) return true;
    const physics::Shape* first = other->GetNumShapes() > 0 ? other->GetShape(0) : nullptr;
    const bool oneWayLine =
        first != nullptr && first->GetShapeType() == physics::Shape::ShapeType::LINE && first->IsOneWay();
    return !oneWayLine;
}

// --- dashes ---

void Player::StartDash(float time, int type) {
    // A running dash is not restarted, so its gauge and length stay as they are.
    if (IsDashing()) return;
    Game* game = Game::Instance();

    // The camera widens for the dash.
    CameraState cameraState = CameraState::Helicopter;
    if (type == 0) {
        if (!CanAttackWhileDashing() && attackActionController) {
            attackActionController->Play(0, false);
            attackDamage = attackActionController->GetIntProperty("Damage", 1);
        }
        cameraState = CameraState::Dash;
    }
    if (game != nullptr) game->SetGameCameraState(cameraState, 1.0f);

    // The type is stored before SetState, which reads it to choose the dash speed and the clip.
    dashType = type;
    dashDropSpeedValue = static_cast<float>(dashValueMax) / time;
    SetState(State::DASH);
    if (type == 0) SetAngry();
    // Protection outlasts the dash by the offset, so he is not left open to a hit in the moment it
    // ends.
    StartInvincible(time + DASH_INVINCIBLE_OFFSET_TIME);

    if (type == 0) {
        RunRecord::Instance().Add(RecordElement::DASH, 1);
        if (!isInFrenzy) {
            if (UIManager* ui = UIManager::Instance()) {
                ui->AddBooster(UI_BOOSTER_TYPE::DASH, time, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT, {});
            }
        }
    }
    if (isInFrenzy) RunRecord::Instance().Add(RecordElement::DASH_IN_FRENZY, 1);
    if (type == 0 && soundPack) PlaySFX(soundPack->dash, SoundDefine::GroupName::SFX);
}

void Player::EndDash() {
    const bool helicopter = dashType == 1;
    curAirJump = airJumpCount;
    if (groundContact) {
        SetState(State::MOVE);
    } else {
        StartJump(0);
    }
    // Set after the change of state, because a fall started by StartJump(0) keeps the velocity it
    // finds and he would go on at dash speed.
    body->SetVelocityX(RunSpeed() * static_cast<float>(direction));

    if (!helicopter) return;
    // The helicopter lets him go.
    SetLaugh();
    if (LadderCtrler* held = ladder.Get()) held->End();
    ladder.Reset();
    if (engine::SceneObject* node = GetSceneNode()) node->SetParent(nullptr, true);
    SetLockDisplay(false);
    SoundMgr& sounds = SoundMgr::Instance();
    sounds.StopEnvironmentSound(1.5f);
    sounds.PlayEnvironmentSound(1.5f);
}

void Player::StartHelicopterDash(float time) {
    StartDash(time, 1);
    SoundMgr& sounds = SoundMgr::Instance();
    sounds.StopEnvironmentSound(0.1f);
    sounds.PlaySharedEnvironmentSound(SoundDefine::ENVIRONMENT_SHARED::HELICOPTER, 0.1f);
    // His shown position follows the ladder.
    SetLockDisplay(true);
}

// --- death and revival ---

bool Player::Die() {
    if (needUnspawn) return false;
    // The count comes before SetState, while the old state can still be seen, so dying again in
    // DIE is not counted twice. The call still answers true then.
    if (state != State::DIE && enableReincarnate) RunRecord::Instance().Add(RecordElement::DIE, 1);
    SetState(State::DIE);
    return true;
}

void Player::SpawnSpaceship() {
    // The early returns leave the reference empty, and UpdateReincarnateState copes with that by
    // testing the ship before using it.
    spaceship.Reset();
    ObjectSpawner* objects = ObjectSpawner::Instance();
    Game* game = Game::Instance();
    if (objects == nullptr || game == nullptr) return;
    engine::SceneObject* node = objects->SpawnSceneNode("Spaceship");
    if (node == nullptr) return;
    Spaceship* ship = node->GetComponent<Spaceship>();
    if (ship == nullptr) {
        // A ship that cannot fly is no ship: the revival goes on without one.
        objects->DestroySceneNode(node);
        return;
    }
    spaceship = ship;
    ship->Appear({position.x, game->GetScreenTop() + REINCARNATE_PLAYER_OFFSET});
}

void Player::StartReincarnateDrop() {
    if (soundPack && !soundPack->shoot.empty()) PlaySFX(soundPack->shoot, SoundDefine::GroupName::SFX);
    SetActionType(ActionType::ATTACK_UFO, false);
}

bool Player::UpdateReincarnateDrop(float dt) {
    (void)dt;
    // A hero without an action layer has no clip to wait for.
    return actionController == nullptr || actionController->IsAtEndAnimation();
}

// Looks for a level stretch to drop him on. The probes share low and high, so the height
// difference is measured over the whole stretch and not between neighbours; a ray that hits
// nothing means a gap and ends the search.
bool Player::CheckGround() const {
    Game* game = Game::Instance();
    const float width = rightOffset - leftOffset;
    // No width to stand on: nothing to measure.
    if (game == nullptr || !(width > 0.0f)) return false;
    const float bottom = game->GetScreenBottom();

    float low = 0.0f;
    float high = 0.0f;
    const auto probe = [&](float x, float fromY, bool first) {
        physics::RayCastInfo info;
        info.fraction = 1.0f;
        if (!game->RayCast({x, fromY}, {x, bottom}, Game::ENVIRONMENT, info)) return false;
        if (first) {
            low = high = info.point.y;
        } else {
            low = std::min(low, info.point.y);
            high = std::max(high, info.point.y);
        }
        return true;
    };

    // Both edges of his feet first, then enough ground ahead.
    if (!probe(position.x + leftOffset, position.y, true)) return false;
    if (!probe(position.x + rightOffset, position.y, false) || high - low >= FIND_GROUND_MAX_Y_DIFF) return false;
    // Rounding up keeps the spacing no wider than his feet. For a length of 5 and a width of 1.5,
    // n is 4 and the spacing 1.25; the loop starts at 2 because his two edges already cover the
    // first part, and probes 2.5 and 3.75 from his left edge.
    const int n = static_cast<int>(std::ceil(FIND_GROUND_LENGTH / width));
    // Ground higher than this would break the height limit anyway, so the rays can start here.
    const float fromY = low + FIND_GROUND_MAX_Y_DIFF;
    for (int i = 2; i <= n - 1; ++i) {
        const float x = position.x + leftOffset + (FIND_GROUND_LENGTH / static_cast<float>(n)) * static_cast<float>(i);
        if (!probe(x, fromY, false) || high - low >= FIND_GROUND_MAX_Y_DIFF) return false;
    }
    return true;
}

// --- the environment change ---

void Player::BlockX(float x) {
    // Leaves him a strip 100 wide that ends at x: for 250 he can be between 150 and 250.
    if (body != nullptr) body->SetLimitX(x - 100.0f, x);
}

void Player::UnblockX() {
    if (body != nullptr) body->UnsetLimitX();
}

// --- the body's filter ---

void Player::ApplyCollisionMask() {
    // The order sets the precedence: rescue before death, death before invincibility. A dead hero
    // therefore gets the dead mask even if isInvincible is set.
    int bodyMask = normalCollisionMask;
    if (state == State::REINCARNATE) {
        bodyMask = REINCARNATE_COLLISION_MASK;
    } else if (state == State::DIE) {
        bodyMask = deadCollisionMask;
    } else if (isInvincible) {
        bodyMask = invincibleCollisionMask;
    }
    body->SetMask(bodyMask);
}
