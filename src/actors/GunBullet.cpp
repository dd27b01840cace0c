/*
 * Carries a hero's shot from set-up to its end effect. The definition supplies speed and lifetime,
 * the body gets its collision rules, and PostInit notes the full radius before shrinking it, so
 * the body must exist by then. Run then ages and grows the shot each step while SyncPosition draws
 * the growth between steps. Contacts and old age both end in Explode, which marks the shot for
 * removal and leaves the effect.
 */
#include "actors/GunBullet.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "actors/CombatRules.h"
#include "core/TemplatePool.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Shape.h"

namespace {

constexpr float RADIANS_TO_DEGREES = 57.29577951308232f;
// A gunner ends several shots a second, each in its effect: enough idle ones for a burst before the pool grows.
constexpr int END_EFFECT_POOL_SIZE = 8;

// The end effect from a pool of its own, made the first time a shot ends in it, so that a shot's end builds no
// scene object; the effect's template hands itself back after its lifetime.
void EnsureEndEffectPool(ObjectSpawner& objects, const std::string& name) {
    const std::shared_ptr<ObjectSpawner::TemplateData> entry = objects.GetGenericTemplate(name);
    // Once the pool exists, later shots stop here; an unknown name gets no pool.
    if (entry == nullptr || entry->pool != nullptr) return;
    if (TemplatePool* pool = objects.CreateTemplatePool(name, END_EFFECT_POOL_SIZE, -1, nullptr,
                                                        ObjectSpawner::GENERIC_TEMPLATE_FOLDER, false)) {
        pool->IncreaseActiveRefCount();
    }
}

}  // namespace

void GunBulletDef::ReadFields(const nlohmann::json& document) {
    BulletDef::ReadFields(document);
    speed = document.value("speed", speed);
    fullSizeTime = document.value("fullSizeTime", fullSizeTime);
}

// With a lifetime of 0 the first Run would end the shot, so a reused one needs InitObjectDef or
// SetLifetime first.
void GunBullet::Reset() {
    LevelObject::Reset();
    isStatic = false;
    explosionPath.clear();
    displayNode.Reset();
    damage = 1;
    speed = 0.0f;
    lifetime = 0.0f;
    timer = 0.0f;
    goThrough = false;
    fullSizeTime = 0.1f;
    currentScale = lastScale = START_SIZE_SCALE;
    baseRadius = 0.0f;
    impactSound = {};
}

void GunBullet::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    explosionPath = GetObjectProperty("ExplosionPath");
    speed = GetObjectPropertyAsFloat("Speed");
    lifetime = GetObjectPropertyAsFloat("Lifetime");
    fullSizeTime = GetObjectPropertyAsFloat("FullSizeTime", fullSizeTime);
}

void GunBullet::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    displayNode = node != nullptr ? node->FindChild("Display") : nullptr;
    currentScale = lastScale = START_SIZE_SCALE;
    if (engine::SceneObject* display = displayNode.Get()) {
        display->GetTransform().SetLocalScale({START_SIZE_SCALE, START_SIZE_SCALE, START_SIZE_SCALE});
    }
}

void GunBullet::SetupBody() {
    LevelObject::SetupBody();
    CombatRules::Apply(*body, CombatRules::HERO_SHOT);
    body->SetStatic(false);
    body->SetGravityScale(0.0f);
    body->SetMass(CombatRules::HERO_SHOT_MASS);
    // SetGoThrough may have been called before there was a body, so its stored choice is applied
    // here.
    body->SetSensor(goThrough);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void GunBullet::PostInit() {
    LevelObject::PostInit();
    // Measured while the shape still has its full size; ScaleBody works from this value, so its
    // calls do not compound. A radius of 0.4 becomes 0.1 at the starting scale of 0.25.
    if (body != nullptr && !body->GetShapes().empty()) baseRadius = body->GetShapes().front()->GetRadius();
    ScaleBody(currentScale);
    timer = 0.0f;
}

void GunBullet::ScaleBody(float value) {
    if (body == nullptr) return;
    body->SetScale(value);
    if (!body->GetShapes().empty()) body->GetShapes().front()->SetRadius(baseRadius * value);
}

void GunBullet::Run(float dt) {
    LevelObject::Run(dt);
    timer += dt;
    // Explode only marks the shot, so the rest of the step still runs.
    if (timer >= lifetime) Explode();
    lastScale = currentScale;
    // With fullSizeTime 0.1 and timer 0.05 the scale is 0.25 + 0.75 * 0.5 = 0.625. A growth time
    // of 0 takes the first branch, so nothing is divided by it.
    const float grown = timer >= fullSizeTime
                            ? 1.0f
                            : START_SIZE_SCALE + (1.0f - START_SIZE_SCALE) * (timer / fullSizeTime);
    currentScale = grown;
    if (currentScale != lastScale) ScaleBody(currentScale);
}

void GunBullet::SyncPosition(float ratio) {
    LevelObject::SyncPosition(ratio);
    if (engine::SceneObject* display = displayNode.Get()) {
        const float shown = lastScale + (currentScale - lastScale) * std::clamp(ratio, 0.0f, 1.0f);
        display->GetTransform().SetLocalScale({shown, shown, shown});
    }
}

void GunBullet::SetGoThrough(bool value) {
    if (value == goThrough) return;
    goThrough = value;
    if (body != nullptr) body->SetSensor(goThrough);
}

void GunBullet::SetRange(float range) {
    // A shot that does not move would never cover a range: it keeps the lifetime its template gives it.
    if (speed > 0.0f) lifetime = range / speed;
}

// The direction is not normalised here, so a longer one would fly faster. The body takes radians
// and the scene node degrees: (0, 1) gives about 1.571 and 90.
void GunBullet::SetDirection(physics::Vector2 direction) {
    if (body != nullptr) body->SetVelocity(direction * speed);
    const float degrees = std::atan2(direction.y, direction.x) * RADIANS_TO_DEGREES;
    rotation = degrees / RADIANS_TO_DEGREES;
    if (body != nullptr) body->SetRotation(rotation);
    if (engine::Transform* t = GetTransform()) t->SetLocalRotation(degrees);
}

void GunBullet::Hit() {
    if (!goThrough) Explode();
}

// A hit and a spent lifetime can fall in the same step; the mark lets only the first of them leave
// an effect, and it is set before the later returns so that a shot without an effect still ends.
void GunBullet::Explode() {
    if (needUnspawn) return;
    MarkUnspawn();
    if (explosionPath.empty()) return;
    ObjectSpawner* objects = ObjectSpawner::Instance();
    if (objects == nullptr) return;
    EnsureEndEffectPool(*objects, explosionPath);
    if (engine::SceneObject* effect = objects->SpawnSceneNode(explosionPath)) {
        effect->GetTransform().SetPosition({position.x, position.y, 0.0f});
    }
}

void GunBullet::CollisionCheck(const physics::CollisionInfo& info) {
    // A contact counts once, in the step it begins.
    if (info.existingTime > 0.0f) return;
    if (HitWithHeroShot(info, damage, impactSound)) Hit();
}
