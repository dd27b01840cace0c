#include "actors/AirStrikeBomb.h"

#include "actors/Explosion.h"
#include "core/Game.h"
#include "engine/audio/AudioSource.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "progression/SoundMgr.h"

namespace {

// What the bomb meets: ground, enemies and both kinds of obstacle.
constexpr int BOMB_MASK = Game::ENVIRONMENT | Game::ENEMY | Game::OBSTACLE_NON_DESTROYABLE | Game::OBSTACLE_DESTROYABLE;
constexpr float BOMB_MASS = 2.0f;
constexpr float BOMB_MAX_FALL_SPEED = 40.0f;
constexpr float BOMB_SHAKE_AMOUNT = 1.0f;
constexpr float BOMB_SHAKE_TIME = 1.0f;

// The level object that owns body, found among the spawner's lists: bodies of ground runs carry no level object,
// so a body's user data alone cannot say.
LevelObject* LevelObjectOf(const physics::Body* body) {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    if (objects == nullptr || body == nullptr) return nullptr;
    for (ObjectSpawner::LevelObjectList* list :
         {&objects->GetDynamicLevelObjectList(), &objects->GetStaticLevelObjectList()}) {
        for (auto* node = list->First(); node != nullptr; node = node->Next()) {
            if (node->value->GetBody() == body) return node->value;
        }
    }
    return nullptr;
}

}  // namespace

void AirStrikeBomb::Reset() {
    LevelObject::Reset();
    isStatic = false;
    // Bombs start above the screen; they may only leave once they have come into it.
    shouldUnspawnOOB = false;
    speed = 0.0f;
    hasHit = false;
    hitObject.Reset();
    fallingSound.Reset();
    fallingClip.reset();
}

void AirStrikeBomb::SetupBody() {
    LevelObject::SetupBody();
    // Of the hero's side: what it hits is hit by him.
    body->SetCategory(Game::PLAYER);
    body->SetMask(BOMB_MASK);
    body->SetStatic(false);
    body->SetGravityScale(0.0f);
    body->SetMass(BOMB_MASS);
    body->SetSpeedLimitY(BOMB_MAX_FALL_SPEED);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void AirStrikeBomb::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    speed = GetObjectPropertyAsFloat("Speed", 0.0f);
    if (engine::AudioSource* source = SoundMgr::Instance().PlaySFX_SceneNode(SoundDefine::SCENENODE::AIRSTRIKE_FALLING)) {
        fallingSound = source;
        fallingClip = source->clip;
    }
}

void AirStrikeBomb::Run(float dt) {
    LevelObject::Run(dt);
    if (!shouldUnspawnOOB) {
        if (const Game* game = Game::Instance(); game != nullptr && position.y < game->GetScreenTop()) {
            shouldUnspawnOOB = true;
        }
    }
}

void AirStrikeBomb::Unspawn() {
    LevelObject::Unspawn();
    fallingSound.Reset();
    fallingClip.reset();
}

void AirStrikeBomb::SetDirection(physics::Vector2 direction) {
    if (body != nullptr) body->SetVelocity(direction * speed);
}

bool AirStrikeBomb::IsFallingSoundPlaying() const {
    const engine::AudioSource* source = fallingSound.Get();
    return source != nullptr && fallingClip != nullptr && source->clip == fallingClip && source->IsPlaying();
}

void AirStrikeBomb::CollisionCheck(const physics::CollisionInfo& info) {
    // The first contact of the step counts.
    if (needUnspawn || hasHit) return;
    hasHit = true;
    hitInfo = info;
    hitObject = LevelObjectOf(info.other);
}

void AirStrikeBomb::PostRun(float dt) {
    LevelObject::PostRun(dt);
    if (!hasHit) return;
    hasHit = false;
    Explode();
    // The sure kill comes on top of the blast.
    if (LevelObject* other = hitObject.Get()) other->GetHit(SURE_KILL_DAMAGE, hitInfo);
    hitObject.Reset();
}

void AirStrikeBomb::Explode() {
    if (ObjectSpawner* objects = ObjectSpawner::Instance()) {
        LevelObject* spawned =
            objects->SpawnLevelObject("Full_Explosion", position, 0.0f, {BOMB_EXPLOSION_SCALE, BOMB_EXPLOSION_SCALE});
        // The hero's side: it ends every enemy and obstacle in its reach, and spares him.
        if (auto* blast = dynamic_cast<Explosion*>(spawned)) {
            blast->SetMode(Explosion::EMODE::PLAYER);
            blast->SetDamage(SURE_KILL_DAMAGE);
        }
    }
    if (Game* game = Game::Instance()) {
        game->ShakeCamera(BOMB_SHAKE_AMOUNT, BOMB_SHAKE_TIME);
        game->VibrateDevice();
    }
    MarkUnspawn();
}
