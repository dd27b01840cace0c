/*
 * Runs the obstacles that kill or hurt on touch, from fixed rocks and rods to rockets and wheels
 * that come at the hero. Contact callbacks decide what a touch does, mostly through the shared
 * rules in CombatRules and EnemyRules, while GetHit takes damage off hp. Rockets and wheels first
 * wait beyond the right edge of the screen: each step moves them to the place from which they will
 * meet the hero at their placed position, and they set off once that place comes into view. Blasts
 * are not spawned inside a contact: pendingBlast carries them over to PostRun, or to Unspawn for
 * the mine.
 */
#include "actors/DeadlyObstacles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "actors/CombatRules.h"
#include "actors/EnemyRules.h"
#include "actors/Explosion.h"
#include "actors/Player.h"
#include "core/Game.h"
#include "core/GameCamera.h"
#include "core/GraphicProfiler.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "physics/CollisionInfo.h"
#include "physics/Shape.h"
#include "progression/RunRecord.h"
#include "progression/SoundMgr.h"

namespace {

using Scene = SoundDefine::SCENENODE;
using Shared = SoundDefine::CHARACTER_SHARED;

constexpr const char* ARROW_TEMPLATE = "RightArrow";
constexpr const char* DESTROYED_EFFECT = "DestroyedParticles";
constexpr float PI = 3.1415927f;
constexpr float RADIANS_TO_DEGREES = 57.29578f;

using EnemyRules::ReadDefField;

// Decides about effects alone; sounds, kills and records do not depend on this option.
bool EffectsOn() { return GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) > 0; }

void PlayShared(Shared sound) { SoundMgr::Instance().PlaySFX_CharacterShared(sound); }

// An effect left where something broke.
void SpawnEffectAt(const std::string& name, physics::Vector2 at) {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    if (objects == nullptr || name.empty()) return;
    if (engine::SceneObject* effect = objects->SpawnSceneNode(name)) effect->GetTransform().SetPosition({at.x, at.y, 0.0f});
}

// The laser's sparks stay on the hero as he falls.
void SpawnLaserHitOn(Player& hero) {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    const Game* game = Game::Instance();
    engine::Transform* parent = hero.GetTransform();
    if (objects == nullptr || game == nullptr || parent == nullptr) return;
    // Made a child of the hero's transform and set to its origin, so it follows him without any
    // further updates.
    if (engine::SceneObject* effect = objects->SpawnSceneNode(game->GetLaserHitFXName(), parent)) {
        effect->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
}

void KillHero() {
    // Does not ask whether he is alive or invincible; callers here check that first.
    if (Game* game = Game::Instance()) game->KillPlayer();
}

LevelObject* SpawnExplosion(const std::string& path, physics::Vector2 at, float scale) {
    ObjectSpawner* objects = ObjectSpawner::Instance();
    // An empty path means no blast. Callers must expect null, both here and from a failed spawn.
    if (objects == nullptr || path.empty()) return nullptr;
    return objects->SpawnLevelObject(path, at, 0.0f, {scale, scale});
}

// Where a waiting rocket or wheel sits so that, moving left at speed, it reaches placePosX when the hero does.
// A hero without speed (before a run, at a restart) never arrives: the obstacle stays where it is.
bool ArrivalPlace(float placePosX, float speed, float& x) {
    const Game* game = Game::Instance();
    if (game == nullptr || !game->HasPlayer()) return false;
    const EnemyRules::Approach approach{placePosX, game->GetPlayerPosition().x, game->GetPlayerTargetSpeed()};
    // No value means that the hero never gets there; x is then left untouched and the caller keeps
    // its own.
    const std::optional<float> arrival = EnemyRules::ArrivalTime(approach);
    if (!arrival) return false;
    // If the hero needs 6 seconds and the speed is 5, the obstacle waits 30 units to the right of
    // its place, which is just what it covers in those 6 seconds.
    x = placePosX + *arrival * speed;
    return true;
}

bool OnScreen(float x, float leftOffset) {
    const Game* game = Game::Instance();
    // Tests the right edge alone. With x at 20 and a leftOffset of -1 it turns true when the
    // screen's right edge reaches 19; something already past the left edge also counts as on
    // screen.
    return game != nullptr && game->GetScreenRight() >= x + leftOffset;
}

// The first shape's radius: a wheel's size.
float FirstShapeRadius(const physics::Body* body) {
    // Answers 0 when there is no body or shape, so anything that divides by the radius has to
    // check it first.
    if (body == nullptr || body->GetNumShapes() == 0) return 0.0f;
    const physics::Shape* shape = body->GetShape(0);
    return shape != nullptr ? shape->GetRadius() : 0.0f;
}

void FitWheelDisplay(engine::SceneObject* display, float radius) {
    if (display == nullptr) return;
    engine::Transform& t = display->GetTransform();
    t.SetLocalScale({radius, radius, 1.0f});
    const engine::Vector3 p = t.LocalPosition();
    // Raises the picture by its radius so that it stands on the node's origin: a picture of radius
    // 1 centred on its node, fitted to radius 2, reaches from 0 to 4.
    t.SetLocalPosition({p.x, radius, p.z});
}

// Hit points lost to a hit; true once none are left. Nothing else guards it, so a hit on one already destroyed
// answers true again.
bool LoseHitPoints(int& hp, int damage) {
    // What is left may fall below zero: 100 points hit twice for 60 go to 40, then to -20, and the
    // second call answers true.
    hp -= damage;
    return hp <= 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Rock

void Rock::SetupBody() {
    // The body is used unchecked below, so the base call that sets it up has to come first. The
    // same order holds in the other SetupBody functions here.
    LevelObject::SetupBody();
    CombatRules::Apply(*body, CombatRules::ROCK);
    body->SetStatic(true);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void Rock::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    hp = HIT_POINTS;
}

void Rock::PostInit() {
    std::string lower = name;
    // Works on a copy, so the object's name keeps its case. The unsigned char parameter matters
    // because std::tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The name alone tells spikes from lasers: "long" in any case means spikes, and this picks the
    // impact sound and the effect left on the hero.
    isSpike = lower.find("long") != std::string::npos;
}

bool Rock::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)info;
    if (!LoseHitPoints(hp, damage)) return false;
    MarkUnspawn();
    return true;
}

void Rock::PlayImpactSound() const { PlayShared(isSpike ? Shared::IMPACT_HIT_SPIKE : Shared::IMPACT_HIT_LASER); }

void Rock::CollisionCheck(const physics::CollisionInfo& info) {
    if (needUnspawn || info.other == nullptr) return;
    if (Player* hero = CombatRules::TouchedHero(info)) {
        // TouchHero settles who survives; the cases below add the sounds, effects and records that
        // go with its answer.
        switch (EnemyRules::TouchHero(*this, info)) {
            case EnemyRules::TouchOutcome::DESTROYED:
                if (EffectsOn()) SpawnEffectAt(DESTROYED_EFFECT, position);
                PlayShared(Shared::SHIELD_HIT_OBSTACLE);
                // Counts towards the record only when he broke it in a dash, not when he was
                // invincible for another reason.
                if (hero->IsDashing()) RunRecord::Instance().Add(RecordElement::OBSTACLE_DESTROY, 1);
                break;
            case EnemyRules::TouchOutcome::KILLED_HERO:
                if (EffectsOn()) {
                    if (isSpike) {
                        if (const Game* game = Game::Instance()) SpawnEffectAt(game->GetPoisonGasFXName(), hero->GetPosition());
                    } else {
                        SpawnLaserHitOn(*hero);
                    }
                }
                PlayImpactSound();
                break;
            default:
                break;
        }
        // Ends here for the hero whatever the outcome, so the enemy branch below deals with other
        // bodies only.
        return;
    }
    if (info.other->GetCategory() == Game::ENEMY) {
        // An enemy pushed into the laser or spikes is done for, whatever its hit points. The sound plays at every
        // step of the touch, as long as the enemy lies in it.
        if (auto* enemy = dynamic_cast<Character*>(static_cast<LevelObject*>(info.other->GetUserData()))) {
            enemy->GetHit(CombatRules::SURE_KILL, info);
        }
        PlayImpactSound();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Rocket

void RocketDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadDefField(document, "mass", mass);
    ReadDefField(document, "speed", speed);
    ReadDefField(document, "explosionPath", explosionPath);
    ReadDefField(document, "explosionScale", explosionScale);
}

// Puts a used rocket back into its waiting state. Clearing hasLaunched lets Run steer it again,
// and clearing pendingBlast keeps an old burst from going off in a new rocket.
void Rocket::Reset() {
    LevelObject::Reset();
    isStatic = false;
    hasLaunched = false;
    pendingBlast = false;
    // It waits off screen on purpose; once it flies, leaving the screen ends it.
    shouldUnspawnOOB = false;
    hp = 100;
    displayNode.Reset();
}

void Rocket::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    displayNode = EnemyRules::FindDisplay(node);
    // Hidden until Launch, since the rocket is moved about while it waits.
    if (engine::SceneObject* display = displayNode.Get()) display->SetActive(false);
}

void Rocket::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    mass = GetObjectPropertyAsFloat("Mass", 1.0f);
    speed = GetObjectPropertyAsFloat("Speed");
    explosionPath = GetObjectProperty("ExplosionPath");
    explosionScale = GetObjectPropertyAsFloat("ExplosionScale", 1.0f);
}

void Rocket::SetupBody() {
    LevelObject::SetupBody();
    // Uses the mass read by InitObjectDef, which therefore has to run before this.
    EnemyRules::SetupMovingBody(*body, CombatRules::ROCKET, mass, 0.0f);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void Rocket::PostInit() {
    // The level's own place is kept apart from position, which Run overwrites while the rocket
    // waits. Working out the lead from the moved position would add it again at each step.
    placePosX = position.x;
    if (OnScreen(placePosX, leftOffset)) {
        // A rocket placed in view starts at once and gives no warning arrow.
        Launch();
    } else {
        SpawnNoticeArrow(ARROW_TEMPLATE, ARROW_DISPLAY_DISTANCE);
    }
}

void Rocket::Run(float dt) {
    LevelObject::Run(dt);
    const Game* game = Game::Instance();
    // After the launch the velocity carries it; placing it here any longer would override its
    // flight.
    if (hasLaunched || needUnspawn || game == nullptr || !game->HasPlayer()) return;
    float x = position.x;
    // When no arrival can be worked out, x still holds the present position, and the screen test
    // below goes by that.
    if (ArrivalPlace(placePosX, speed, x)) SetPosition({x, position.y});
    if (OnScreen(x, leftOffset)) Launch();
}

void Rocket::Launch() {
    if (engine::SceneObject* display = displayNode.Get()) display->SetActive(true);
    // Stops Run from placing the rocket again, so it has to be set along with the velocity.
    hasLaunched = true;
    SetVelocity({-speed, 0.0f});
    SoundMgr::Instance().PlaySFX_SceneNode(Scene::OBSTACLE_FLYING, false, false);
    shouldUnspawnOOB = true;
}

void Rocket::Explode() {
    // Two contacts in one step, or a hit and a contact, still give one sound and one blast.
    if (needUnspawn) return;
    SoundMgr::Instance().PlaySFX_SceneNode(Scene::EXPLOSION);
    // Its blast joins the world after the step it burst in.
    pendingBlast = true;
    MarkUnspawn();
}

void Rocket::PostRun(float dt) {
    LevelObject::PostRun(dt);
    if (!pendingBlast) return;
    // Cleared before the spawn, so one burst gives one explosion. This relies on PostRun still
    // being called after MarkUnspawn.
    pendingBlast = false;
    SpawnExplosion(explosionPath, position, explosionScale);
}

bool Rocket::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)info;
    // It starts with 100 points, so weaker hits add up until it bursts; true tells the attacker
    // that this hit destroyed it.
    if (!LoseHitPoints(hp, damage)) return false;
    Explode();
    return true;
}

void Rocket::CollisionCheck(const physics::CollisionInfo& info) {
    if (info.other == nullptr || info.other->GetCategory() != Game::PLAYER) return;
    // Air strike bombs also have the PLAYER category. For them TouchedHero answers null, so nobody
    // is killed here, but the rocket still bursts below.
    if (Player* hero = CombatRules::TouchedHero(info); hero != nullptr && !hero->IsInvincible() && hero->IsAlive()) {
        KillHero();
    }
    // Whatever of the hero's side it meets, it bursts on it: an invincible hero survives the blast.
    Explode();
}

// ---------------------------------------------------------------------------------------------------------------
// Mine

void MineDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadDefField(document, "explosionPath", explosionPath);
    ReadDefField(document, "explosionScale", explosionScale);
}

void Mine::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    // Takes its values from the definition's own fields; a definition of another type leaves them
    // unchanged.
    if (const auto* mine = dynamic_cast<const MineDef*>(&definition)) {
        explosionPath = mine->explosionPath;
        explosionScale = mine->explosionScale;
    }
}

void Mine::SetupBody() {
    LevelObject::SetupBody();
    CombatRules::Apply(*body, CombatRules::PICKUP_ITEM);
    body->SetStatic(true);
    // A sensor reports the touch without stopping the hero, so he runs on over the mine.
    body->SetSensor(true);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void Mine::Reset() {
    LevelObject::Reset();
    // Without this, a mine used again after a blast could go off when it merely scrolls away.
    pendingBlast = false;
}

// Has no guard of its own; CollisionCheck tests needUnspawn before calling it.
void Mine::Explode() {
    // It stays among the still objects, which take no step after the world's: its blast joins the world as the
    // spawner takes it away, outside the step it went off in.
    pendingBlast = true;
    MarkUnspawn();
}

void Mine::Unspawn() {
    // A mine that leaves the level untouched has no pending blast and goes quietly. The blast
    // comes before the base call because it still needs the mine's position.
    if (pendingBlast) {
        pendingBlast = false;
        SpawnExplosion(explosionPath, position, explosionScale);
    }
    LevelObject::Unspawn();
}

void Mine::CollisionCheck(const physics::CollisionInfo& info) {
    // It does not ask whether the hero is invincible: its blast only hurts a hero it can touch.
    if (needUnspawn || info.other == nullptr || info.other->GetCategory() != Game::PLAYER) return;
    Explode();
}

// ---------------------------------------------------------------------------------------------------------------
// Barrel

void BarrelDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadDefField(document, "explosionPath", explosionPath);
    ReadDefField(document, "explosionScale", explosionScale);
    ReadDefField(document, "damage", damage);
    ReadDefField(document, "mass", mass);
    ReadDefField(document, "hp", hp);
}

void Barrel::Reset() {
    LevelObject::Reset();
    // Makes it run each step, which the blast in PostRun depends on.
    isStatic = false;
    pendingBlast = false;
}

void Barrel::PostRun(float dt) {
    LevelObject::PostRun(dt);
    if (!pendingBlast) return;
    pendingBlast = false;
    // The blast is on the hero's side: it hurts enemies and obstacles, never him, and every enemy it kills is
    // the barrel's kill.
    LevelObject* spawned = SpawnExplosion(explosionPath, position, explosionScale);
    auto* blast = dynamic_cast<Explosion*>(spawned);
    if (blast == nullptr) {
        // A null spawn passes silently, as with an empty path. The error is for a path that did
        // spawn something, but of the wrong type.
        if (spawned != nullptr) engine::Log::Error("[Barrel] " + name + ": \"" + explosionPath + "\" is no explosion");
        return;
    }
    blast->SetMode(Explosion::EMODE::PLAYER);
    blast->SetDamage(damage);
    // Captures nothing on purpose of lifetime: the blast can kill after the barrel is gone, so the
    // callback looks the game up at that moment and holds no pointer to the barrel.
    blast->RegisterKillCallback([] {
        if (Game* game = Game::Instance()) game->NotifyBarrelKill();
    });
}

void Barrel::InitObjectDef(const ObjectDef& definition) {
    LevelObject::InitObjectDef(definition);
    // Read as a whole number, unlike the rocket's mass, and converted for the body.
    mass = static_cast<float>(GetObjectPropertyAsInt("Mass", 1));
    explosionPath = GetObjectProperty("ExplosionPath");
    explosionScale = GetObjectPropertyAsFloat("ExplosionScale", 1.0f);
    damage = GetObjectPropertyAsInt("Damage", 1);
    hp = GetObjectPropertyAsInt("Hp", 1);
}

void Barrel::SetupBody() {
    LevelObject::SetupBody();
    EnemyRules::SetupMovingBody(*body, CombatRules::BARREL, mass);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

bool Barrel::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)info;
    // The parameter hides the field of the same name: here damage is what the attacker deals,
    // while the field is what the barrel's own blast deals.
    if (!LoseHitPoints(hp, damage)) return false;
    Explode();
    return true;
}

void Barrel::Explode() {
    // Keeps the camera shake, the vibration and the record to one each, even when several hits
    // land in the same step.
    if (needUnspawn) return;
    pendingBlast = true;
    if (Game* game = Game::Instance()) {
        game->ShakeCamera(3.0f, 1.0f);
        game->VibrateDevice();
    }
    RunRecord::Instance().Increase(RecordElement::DESTROY_BARREL);
    MarkUnspawn();
}

void Barrel::CollisionCheck(const physics::CollisionInfo& info) {
    // A hero who is not invincible just meets a solid barrel.
    if (info.other == nullptr || (info.other->GetCategory() & Game::PLAYER) == 0) return;
    const Game* game = Game::Instance();
    Player* hero = game != nullptr ? game->GetPlayer() : nullptr;
    // User data is compared as a LevelObject pointer, the type it is stored as; comparing a Player
    // pointer directly could fail if the two addresses differed. Bombs of the hero's side stop
    // here, so touching one does not set the barrel off.
    if (hero == nullptr || info.other->GetUserData() != static_cast<LevelObject*>(hero)) return;
    if (hero->IsInvincible()) Explode();
}

// ---------------------------------------------------------------------------------------------------------------
// Wheel

void WheelDef::ReadFields(const nlohmann::json& document) {
    ObjectDef::ReadFields(document);
    ReadDefField(document, "speed", speed);
    ReadDefField(document, "density", density);
}

void Wheel::Reset() {
    Character::Reset();
    // Back to waiting: StartRoll leads to ROLL, and from then on the wheel moves between ROLL and
    // FALL as it gains and loses the ground.
    state = State::WAIT;
    rotateAngle = oldRotateAngle = 0.0f;
    shouldUnspawnOOB = false;
    hp = 100;
    displayNode.Reset();
    rollingSound = nullptr;
    fallTime = 0.0f;
    isBigWheel = false;
}

engine::SceneObject* Wheel::GetDisplayNode() {
    // Looks the node up again when the reference is empty, so callers need not care whether
    // SetSceneNode found it.
    if (!displayNode) displayNode = EnemyRules::FindDisplay(sceneNode.Get());
    return displayNode.Get();
}

void Wheel::SetSceneNode(engine::SceneObject* node) {
    Character::SetSceneNode(node);
    displayNode = EnemyRules::FindDisplay(node);
    if (engine::SceneObject* display = displayNode.Get()) display->SetActive(false);
}

void Wheel::InitObjectDef(const ObjectDef& definition) {
    Character::InitObjectDef(definition);
    speed = GetObjectPropertyAsFloat("Speed");
    density = GetObjectPropertyAsFloat("Density");
}

void Wheel::SetupBody() {
    // The base also installs the contact callback, which reaches Wheel::CollisionCheck through the
    // virtual call, so none is set here.
    Character::SetupBody();
    CombatRules::Apply(*body, CombatRules::WHEEL);
    body->SetStatic(false);
    body->SetGravityScale(0.0f);
    // Disabled and without gravity while it waits, so it neither falls nor touches anything off
    // screen. StartRoll undoes both.
    body->SetEnabled(false);
}

engine::AudioSource* Wheel::StartRollingSound() const {
    return SoundMgr::Instance().PlaySFX_SceneNode(isBigWheel ? Scene::BOULDER_BIG_SCROLL : Scene::BOULDER_SMALL_SCROLL,
                                                  true, true);
}

void Wheel::PostInit() {
    // Needs the shapes in place, so the body has to be set up before PostInit.
    radius = FirstShapeRadius(body);
    // Density times the area of the disc: density 2 and radius 3 give about 56.5. The landing
    // shake in UpdateState grows with this mass.
    mass = density * PI * radius * radius;
    if (body != nullptr) body->SetMass(mass);
    FitWheelDisplay(GetDisplayNode(), radius);

    // Has to be known before the sound starts, because it selects which rolling sound is played.
    // The match is case-sensitive.
    isBigWheel = name.find("Big") != std::string::npos;
    rollingSound = StartRollingSound();
    // Started silent; UpdateState unmutes it on ground contact and mutes it again in the air.
    if (rollingSound != nullptr) rollingSound->SetMute(true);

    placePosX = position.x;
    if (OnScreen(placePosX, leftOffset)) {
        StartRoll();
    } else {
        SpawnNoticeArrow(ARROW_TEMPLATE, Rocket::ARROW_DISPLAY_DISTANCE);
    }
    // The starting height for the water test, which compares the heights of two steps.
    lastPositionY = position.y;
}

void Wheel::StartRoll() {
    if (engine::SceneObject* display = GetDisplayNode()) display->SetActive(true);
    if (body != nullptr) {
        body->SetEnabled(true);
        body->SetGravityScale(1.0f);
        body->SetVelocityX(-speed);
    }
    state = State::ROLL;
    shouldUnspawnOOB = true;
}

void Wheel::Run(float dt) {
    // Saved before the base Run, which calls UpdateState and turns the wheel. SyncPosition needs
    // the angles from before and after the step.
    oldRotateAngle = rotateAngle;
    Character::Run(dt);
}

void Wheel::UpdateState(float dt) {
    const Game* game = Game::Instance();
    switch (state) {
        case State::WAIT:
            if (game != nullptr && game->HasPlayer()) {
                float x = position.x;
                // Follows the same waiting scheme as the rocket, measured from placePosX and not
                // from the place it was last moved to.
                if (ArrivalPlace(placePosX, speed, x)) SetPosition({x, position.y});
                if (OnScreen(x, leftOffset)) StartRoll();
            }
            break;
        case State::ROLL:
            if (groundContact) {
                // Set again at each step on the ground, so that slopes and bumps cannot slow it
                // down. The vertical speed is left to physics.
                if (body != nullptr) body->SetVelocityX(-speed);
            } else {
                // The fall is timed from the step that finds the ground gone: landing ten steps of
                // 0.02 s later gives 0.2.
                fallTime = 0.0f;
                state = State::FALL;
            }
            break;
        case State::FALL:
            fallTime += dt;
            if (groundContact) {
                state = State::ROLL;
                if (body != nullptr) body->SetVelocityX(-speed);
                // Small bumps also pass through FALL for a moment; the time limit keeps them from
                // sounding and shaking like a real drop.
                if (fallTime > HEAVY_LANDING_TIME) {
                    SoundMgr::Instance().PlaySFX_SceneNode(isBigWheel ? Scene::BOULDER_BIG_FALL : Scene::BOULDER_SMALL_FALL);
                    // Heavier wheels shake harder: a mass of 50 gives 0.5 and a mass of 100 gives
                    // 0.625. The game is fetched again because the pointer above is const.
                    if (Game* camera = Game::Instance()) camera->SetGameCameraState(CameraState::SwipeDown, mass * 0.0025f + 0.375f);
                }
            }
            // True in the one step that crosses the water line downwards, so the splash is not
            // repeated as the wheel sinks on.
            if (isBigWheel && position.y <= WATER_FALL_POS_Y && lastPositionY > WATER_FALL_POS_Y && game != nullptr) {
                // The names of the environments with water under their ledges.
                const std::string& environment = game->GetEnvironmentName();
                if (environment == "JunglePPX" || environment == "JunglePPXNight" || environment == "MothershipPPX") {
                    SoundMgr::Instance().PlaySFX_SceneNode(Scene::BOULDER_BIG_SCROLL_WATER);
                }
            }
            lastPositionY = position.y;
            break;
    }

    if (groundContact) {
        if (rollingSound != nullptr) {
            rollingSound->SetMute(false);
        } else {
            // A sound that could not start (none free) is asked for again while it rolls.
            rollingSound = StartRollingSound();
        }
        // Rolling without slipping: at speed -5 and radius 1, a step of 0.02 s adds 0.1 radians, a
        // counterclockwise turn to match the move left. In the air the angle stands still.
        if (radius > 0.0f) rotateAngle -= GetVelocity().x / radius * dt;
    } else if (rollingSound != nullptr) {
        rollingSound->SetMute(true);
    }
}

void Wheel::SyncPosition(float ratio) {
    Character::SyncPosition(ratio);
    engine::SceneObject* display = GetDisplayNode();
    if (display == nullptr) return;
    const float r = std::clamp(ratio, 0.0f, 1.0f);
    // Blends the last two angles for drawing between steps: from 1.0 to 1.2 radians at ratio 0.5
    // gives 1.1, about 63 degrees. The angle is not wrapped, so the blend has no jump at a full
    // turn.
    display->GetTransform().SetLocalRotation((oldRotateAngle + (rotateAngle - oldRotateAngle) * r) * RADIANS_TO_DEGREES);
}

void Wheel::Unspawn() {
    Character::Unspawn();
    if (rollingSound != nullptr) {
        SoundMgr::Instance().PlayLastBreath(rollingSound, 0.5f);
        // Dropped once handed over, so that a later step or a second Unspawn does not touch the
        // sound again.
        rollingSound = nullptr;
    }
}

bool Wheel::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)info;
    if (!LoseHitPoints(hp, damage)) return false;
    MarkUnspawn();
    return true;
}

void Wheel::CollisionCheck(const physics::CollisionInfo& info) {
    // The base looks for the ground in this contact; without it groundContact would stay false and
    // the wheel would remain in FALL.
    Character::CollisionCheck(info);
    // Looked up before TouchHero acts, so the effect below has the hero as he was at the moment of
    // contact.
    Player* hero = CombatRules::TouchedHero(info);
    switch (EnemyRules::TouchHero(*this, info)) {
        case EnemyRules::TouchOutcome::DESTROYED:
            if (EffectsOn()) SpawnEffectAt(DESTROYED_EFFECT, position);
            PlayShared(Shared::SHIELD_HIT_OBSTACLE);
            break;
        case EnemyRules::TouchOutcome::KILLED_HERO:
            PlayShared(Shared::IMPACT_HIT_LASER);
            if (EffectsOn() && hero != nullptr) SpawnLaserHitOn(*hero);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Standing wheel

void WheelStatic::Reset() {
    LevelObject::Reset();
    displayNode.Reset();
    hp = 100;
}

void WheelStatic::SetSceneNode(engine::SceneObject* node) {
    LevelObject::SetSceneNode(node);
    displayNode = EnemyRules::FindDisplay(node);
}

void WheelStatic::SetupBody() {
    LevelObject::SetupBody();
    // The rolling wheel's filter without the ground, which a wheel that stays put does not need to
    // meet.
    CombatRules::Apply(*body, CombatRules::STANDING_WHEEL);
    body->SetStatic(true);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void WheelStatic::PostInit() {
    // Needs both the body's shape and the display node, so SetupBody and SetSceneNode must have
    // run.
    radius = FirstShapeRadius(body);
    FitWheelDisplay(displayNode.Get(), radius);
}

bool WheelStatic::GetHit(int damage, const physics::CollisionInfo& info) {
    (void)info;
    // Damage adds up from 100 points, and the wheel goes without a blast or an effect when a shot
    // finishes it.
    if (!LoseHitPoints(hp, damage)) return false;
    MarkUnspawn();
    return true;
}

void WheelStatic::CollisionCheck(const physics::CollisionInfo& info) {
    // A plain hero dies without a sound or an effect of the wheel's.
    if (EnemyRules::TouchHero(*this, info) != EnemyRules::TouchOutcome::DESTROYED) return;
    if (EffectsOn()) SpawnEffectAt(DESTROYED_EFFECT, position);
    PlayShared(Shared::SHIELD_HIT_OBSTACLE);
}

// ---------------------------------------------------------------------------------------------------------------
// Electric rod

void ElectricRod::SetupBody() {
    LevelObject::SetupBody();
    // The mask holds the hero's category alone, so his shots, which are of the BULLET category,
    // pass through it.
    CombatRules::Apply(*body, CombatRules::ELECTRIC_ROD);
    body->SetStatic(true);
    body->SetSensor(true);
    body->SetCollisionNotifyCallback([this](const physics::CollisionInfo& info) { CollisionCheck(info); });
}

void ElectricRod::CollisionCheck(const physics::CollisionInfo& info) {
    // An invincible hero passes through, and the rod stays.
    Player* hero = CombatRules::TouchedHero(info);
    // TouchedHero answers null for bombs of the hero's side, and the IsAlive test keeps a lasting
    // touch from killing him twice.
    if (hero != nullptr && !hero->IsInvincible() && hero->IsAlive()) KillHero();
}
