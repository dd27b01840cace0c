/*
 * Runs a piercing beam that narrows, blinks and then removes itself, while its body is switched on
 * and off to space out the damage. Run advances the SHRINK and BLINK states and scales the body,
 * PostRun times the contact rests, and SyncPosition draws the display between the last two scales.
 * Position and speed come from outside through SyncState. The damage rhythm has its own timer and
 * does not depend on the state.
 */
#include "actors/LaserBeam.h"

#include <algorithm>
#include <cmath>

#include "actors/Bullet.h"
#include "actors/CombatRules.h"
#include "engine/scene/SceneObject.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"

void LaserBeam::Reset() {
    LevelObject::Reset();
    isStatic = false;
    // It goes with its owner, wherever the screen is.
    shouldUnspawnOOB = false;
    timer = 0.0f;
    displayNode.Reset();
    damage = 1;
    shouldCollide = true;
    lastCollideTime = 0.0f;
    currentScale = lastScale = {SCALE_X, SCALE_Y_START};
    state = State::SHRINK;
    impactSound = {};
}

void LaserBeam::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    // Without a "Display" child the beam still works; the code that draws or blinks it is skipped.
    displayNode = node != nullptr ? node->FindChild("Display") : nullptr;
    currentScale = lastScale = {SCALE_X, SCALE_Y_START};
    if (engine::SceneObject* display = displayNode.Get()) {
        display->GetTransform().SetLocalScale({SCALE_X, SCALE_Y_START, 0.0f});
        display->SetActive(true);
    }
}

void LaserBeam::SetupBody() {
    LevelObject::SetupBody();
    CombatRules::Apply(*body, CombatRules::HERO_SHOT);
    body->SetStatic(false);
    // As a sensor the body reports contacts without pushing what it touches.
    body->SetSensor(true);
    body->SetGravityScale(0.0f);
    body->SetMass(CombatRules::HERO_SHOT_MASS);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void LaserBeam::PostInit() {
    LevelObject::PostInit();
    shouldCollide = true;
    lastCollideTime = 0.0f;
    timer = 0.0f;
    state = State::SHRINK;
    // Gives the body the full starting size before the first Run narrows it.
    ScaleBody();
}

void LaserBeam::ScaleBody() {
    if (body != nullptr) body->SetScale(currentScale);
}

void LaserBeam::Run(float dt) {
    LevelObject::Run(dt);
    switch (state) {
        case State::SHRINK: {
            timer += dt;
            // Kept so that SyncPosition can blend from the previous step's size to the new one.
            lastScale = currentScale;
            if (timer < SHRINK_TIME) {
                // Squaring makes the narrowing start slowly and speed up: at 0.25 s of 0.5 s, t is
                // 0.25 and the height is 5 - 4.5 * 0.25 = 3.875.
                const float t = std::min((timer / SHRINK_TIME) * (timer / SHRINK_TIME), 1.0f);
                currentScale = {SCALE_X, SCALE_Y_START + (SCALE_Y_END - SCALE_Y_START) * t};
                ScaleBody();
            } else {
                currentScale = {SCALE_X, SCALE_Y_END};
                ScaleBody();
                // BLINK uses the same timer and needs it to start from zero.
                timer = 0.0f;
                state = State::BLINK;
            }
            break;
        }
        case State::BLINK: {
            timer += dt;
            if (timer > BLINK_TIME) {
                MarkUnspawn();
            } else if (engine::SceneObject* display = displayNode.Get()) {
                // Each 0.08 s period shows the beam for the first half and hides it for the
                // second, about three flashes in 0.24 s. Only the display blinks; the body goes on
                // hurting.
                display->SetActive(std::fmod(timer, BLINK_PERIOD) / BLINK_PERIOD < 0.5f);
            }
            break;
        }
    }
}

void LaserBeam::PostRun(float dt) {
    LevelObject::PostRun(dt);
    if (body == nullptr) return;
    // shouldCollide tells that the body has been enabled since the last call, so it is now put to
    // rest. With steps of 0.03 s the rest adds up to 0.03, 0.06, 0.09, 0.12, and the fourth step
    // wakes it.
    if (shouldCollide) {
        lastCollideTime = 0.0f;
        shouldCollide = false;
        body->SetEnabled(false);
    } else {
        lastCollideTime += dt;
        if (lastCollideTime > COLLISION_PERIOD) {
            body->SetEnabled(true);
            shouldCollide = true;
        }
    }
}

void LaserBeam::SyncPosition(float ratio) {
    LevelObject::SyncPosition(ratio);
    if (engine::SceneObject* display = displayNode.Get()) {
        // The ratio is clamped so the drawn size stays between the two scales.
        const physics::Vector2 shown = lastScale + (currentScale - lastScale) * std::clamp(ratio, 0.0f, 1.0f);
        display->GetTransform().SetLocalScale({shown.x, shown.y, 0.0f});
    }
}

void LaserBeam::SyncState(physics::Vector2 newPosition, physics::Vector2 velocity) {
    if (body == nullptr) return;
    body->SetPosition(newPosition);
    body->SetVelocity(velocity);
}

bool LaserBeam::IsDisplayShown() const {
    const engine::SceneObject* display = displayNode.Get();
    return display != nullptr && display->ActiveSelf();
}

void LaserBeam::CollisionCheck(const physics::CollisionInfo& info) {
    // Its rests between steps, not the contact's age, keep a target from being hurt in every step; it never
    // ends on a hit.
    HitWithHeroShot(info, damage, impactSound);
}
