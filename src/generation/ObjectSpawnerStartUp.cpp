/*
 * Sets up two families of pools for the spawner: template pools, which hand out scene objects, and
 * record pools, which hand out the LevelObject instances set up on them. Init finds the
 * environment node, loads the dummy template, walks the constant table row by row and then fills
 * the record pools, one for each slot. A row is plain data; its kind and flags, together with the
 * graphics options, decide what Init calls for it. DelayInit spreads the warming of the template
 * pools over frames and counts them once at its start, so Init has to come first.
 */
#include "actors/Agent.h"
#include "actors/AirStrikeBomb.h"
#include "actors/AirStrikeCaller.h"
#include "actors/Alien.h"
#include "actors/BulletEater.h"
#include "actors/Cage.h"
#include "actors/Commando.h"
#include "actors/EnemyRules.h"
#include "actors/Explosion.h"
#include "actors/GunBullet.h"
#include "actors/HopperEnemy.h"
#include "actors/Jedi.h"
#include "actors/KillBill.h"
#include "actors/LaserBeam.h"
#include "actors/Medal.h"
#include "actors/Player.h"
#include "actors/PowerUp.h"
#include "actors/RoboCop.h"
#include "actors/SpartanWarrior.h"
#include "actors/UFOPatrolEnemy.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "core/LevelObjectPool.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "generation/ObjectSpawner.h"
#include "generation/ObjectSpawnerStartUp.h"
#include "generation/LevelFeaturePools.h"

// What the spawner prepares while the game loads: the template pools every run needs, in a fixed order, with
// the definitions of the common kinds loaded between them so that no spawn of a run waits for a load.

namespace {

using Step = ObjectSpawnerStartUp::Step;
using Kind = Step::Kind;
using Parent = Step::Parent;
using Folder = Step::Folder;

// The optional arguments come last here, while Step holds maxSize right after initialSize. A row
// that needs a limit but no reset must therefore pass nullptr first: the Rocket row ends in
// "nullptr, 6", which gives initialSize 35, maxSize 6 and no reset. Rows that leave both out get
// -1, no limit.
constexpr Step Pool(const char* name, int initialSize, Parent parent, Folder folder, bool variant,
                    void (*reset)(engine::SceneObject&) = nullptr, int maxSize = -1) {
    // Filled by position, so this list must follow the field order of Step. The two sizes are both
    // int, and swapping them would still compile.
    return {Kind::POOL, false, name, initialSize, maxSize, parent, folder, variant, reset};
}
// The fields left out keep Step's defaults; Init reads only the name for this kind. A preloaded
// name needs no pool of its own: MovingEnemy has none in the table, and a kind without a pool is
// spawned as a fresh copy of its template.
constexpr Step Preload(const char* name) { return {Kind::PRELOAD, false, name}; }
// The true is effectsOnly, so these rows are skipped when effects are off without being wrapped in
// EffectsOn.
constexpr Step Generic(const char* name) { return {Kind::GENERIC, true, name}; }
// Works on its own copy of the row and returns it, which lets it wrap a Pool call inside the
// constant table.
constexpr Step EffectsOn(Step step) {
    step.effectsOnly = true;
    return step;
}

constexpr Parent ENV = Parent::ENVIRONMENT;
constexpr Parent ROOT = Parent::POOL_ROOT;
constexpr Folder OBJECTS = Folder::LEVEL_OBJECTS;
constexpr Folder MODEL = Folder::MODEL;
// This picks a folder and nothing else. It does not tie a row to the effects option: Spaceship
// comes from this folder and is pooled at any effect level, while Firework is skipped at level 0
// because it is wrapped in EffectsOn.
constexpr Folder EFFECTS = Folder::GENERIC;
// VARIANT and PLAIN are the two values of hasEnvMapper, which Init hands to CreateTemplatePool as
// its last argument.
constexpr bool VARIANT = true;
constexpr bool PLAIN = false;

// The actors whose scene objects need a reset on their way back name it here as they join the game.
constexpr Step STEPS[] = {
    Pool("Slamp_Impact", 2, ROOT, OBJECTS, PLAIN, &Explosion::ResetPool),
    Pool("Full_Explosion", 5, ROOT, OBJECTS, PLAIN, &Explosion::ResetPool),
    Pool("Half_Explosion", 2, ROOT, OBJECTS, PLAIN, &Explosion::ResetPool),
    Preload("Full_Explosion"), Preload("Half_Explosion"), Preload("Slamp_Impact"),

    Pool("GroundLeft", 5, ENV, OBJECTS, VARIANT),
    Pool("GroundRight", 5, ENV, OBJECTS, VARIANT),
    Pool("GroundFull", 5, ENV, OBJECTS, VARIANT),
    Pool("GroundMid", 15, ENV, OBJECTS, VARIANT),
    Pool("GroundMid1_2", 15, ENV, OBJECTS, VARIANT),
    Pool("GroundMid2", 15, ENV, OBJECTS, VARIANT),
    Pool("GroundMid3", 15, ENV, OBJECTS, VARIANT),
    Preload("GroundLeft"), Preload("GroundRight"), Preload("GroundFull"), Preload("GroundMid"),
    Preload("GroundMid1_2"), Preload("GroundMid2"), Preload("GroundMid3"),

    Pool("PlatformLeft", 10, ENV, OBJECTS, VARIANT),
    Pool("PlatformRight", 10, ENV, OBJECTS, VARIANT),
    Pool("PlatformFull", 10, ENV, OBJECTS, VARIANT),
    Pool("PlatformMid", 15, ENV, OBJECTS, VARIANT),
    Pool("PlatformMid1_2", 15, ENV, OBJECTS, VARIANT),
    Pool("PlatformMid2", 15, ENV, OBJECTS, VARIANT),
    Pool("PlatformMid3", 15, ENV, OBJECTS, VARIANT),
    Preload("PlatformLeft"), Preload("PlatformRight"), Preload("PlatformFull"), Preload("PlatformMid"),
    Preload("PlatformMid1_2"), Preload("PlatformMid2"), Preload("PlatformMid3"),

    Pool("Bullet", 30, ROOT, OBJECTS, VARIANT),
    Pool("BulletBlue", 15, ROOT, OBJECTS, VARIANT),
    Pool("KillBillShadow", 3, ROOT, OBJECTS, VARIANT),
    Pool("ShieldWave", 5, ROOT, OBJECTS, VARIANT),
    Pool("LaserBeam", 1, ROOT, OBJECTS, VARIANT),
    Preload("Bullet"), Preload("BulletBlue"), Preload("KillBillShadow"), Preload("ShieldWave"), Preload("LaserBeam"),

    Pool("AirStrikeBomb", 5, ROOT, OBJECTS, VARIANT),
    Preload("AirStrikeBomb"),

    // Many rockets come at once in a rocket section, few are ever idle again.
    Pool("Rocket", 35, ROOT, OBJECTS, VARIANT, nullptr, 6),
    Preload("RollingLaser"), Preload("RollingLaserBig"), Preload("RollingLaserBigStatic"), Preload("Rocket"),

    Pool("RollingLaser", 30, ENV, MODEL, VARIANT),
    Pool("LaserSmall", 10, ENV, MODEL, VARIANT),
    Pool("LaserMedium", 10, ENV, MODEL, VARIANT),
    Pool("LaserLarge", 10, ENV, MODEL, VARIANT),
    Pool("LongObstacle", 15, ENV, MODEL, VARIANT),
    Preload("LaserSmall"), Preload("LaserMedium"), Preload("LaserLarge"), Preload("LongObstacle"),

    Pool("AlienDeath", 10, ROOT, EFFECTS, PLAIN, &Alien::ResetDeathPool),
    Pool("BigAlienDeath", 5, ROOT, EFFECTS, PLAIN, &Alien::ResetDeathPool),
    Pool("StaticEnemy", 20, ROOT, MODEL, PLAIN, &Alien::ResetPool),
    Pool("StaticEnemy2", 10, ROOT, MODEL, PLAIN, &Alien::ResetPool),
    Pool("BigStaticEnemy", 2, ROOT, MODEL, PLAIN, &Alien::ResetPool),
    Pool("HopperEnemy", 10, ROOT, MODEL, PLAIN, &HopperEnemy::ResetPool),
    Preload("StaticEnemy"), Preload("StaticEnemy2"), Preload("BigStaticEnemy"), Preload("MovingEnemy"),
    Preload("HopperEnemy"),

    Pool("UFOExplosion", 1, ROOT, EFFECTS, PLAIN, &UFOPatrolEnemy::ResetExplosionPool),
    Pool("UFOPatrolEnemy", 1, ROOT, OBJECTS, PLAIN, &UFOPatrolEnemy::ResetPool),
    Preload("UFOPatrolEnemy"),

    Pool("Medal", 150, ROOT, OBJECTS, VARIANT),
    Pool("BigMedal", 5, ROOT, OBJECTS, VARIANT),
    Preload("Medal"), Preload("BigMedal"),
    Pool("Barrel", 2, ROOT, OBJECTS, VARIANT),
    Preload("Barrel"),
    Pool("Cage", 1, ROOT, OBJECTS, VARIANT),
    Preload("Cage"),

    EffectsOn(Pool("AlienDeathBlood", 2, ROOT, EFFECTS, PLAIN, &Alien::ResetDeathBloodPool)),
    EffectsOn(Pool("Medal_Collect", 10, ROOT, EFFECTS, PLAIN, &Medal::ResetPool)),
    EffectsOn(Pool("Firework", 5, ROOT, EFFECTS, PLAIN)),

    Pool("Spaceship", 1, ROOT, EFFECTS, PLAIN),
    Pool("SpaceshipExplosion", 1, ROOT, EFFECTS, PLAIN),
    Generic("DestroyedParticles"), Generic("Laser_Hit_FX"), Generic("Laser_Hit_FX_Green"), Generic("Laser_Hit_FX_Blue"),
    Generic("PoisonGas_Red"), Generic("PoisonGas_Green"), Generic("PoisonGas_Blue"), Generic("Splash"),
    Generic("Dust_Burst"), Generic("Dust_Burst_Jump"),

    Pool("Nozzle_Flash", 1, ROOT, EFFECTS, PLAIN),
    Pool("Nozzle_Flash_Robocop", 2, ROOT, EFFECTS, PLAIN),
    Pool("Jedi_Dash_Orb", 1, ROOT, EFFECTS, PLAIN),
    EffectsOn(Pool("Transform_FX", 1, ROOT, EFFECTS, PLAIN)),
    Pool("Flash", 1, ROOT, EFFECTS, PLAIN, &Player::ResetFlashPool),

    Pool("Dash_FX", 2, ROOT, EFFECTS, PLAIN),
    Pool("Shield_FX", 2, ROOT, EFFECTS, PLAIN),
    Pool("RightArrow", 20, ROOT, EFFECTS, PLAIN),
    Pool("Ladder", 1, ROOT, EFFECTS, PLAIN),
    Generic("Splatter_1"), Generic("Splatter_2"), Generic("Splatter_3"), Generic("Splatter_4"),

    Pool("AirStrikeCaller", 2, ROOT, OBJECTS, PLAIN),
    Pool("FrenzyBooster", 2, ROOT, OBJECTS, PLAIN),
    Pool("Teleporter", 1, ROOT, OBJECTS, PLAIN),
};

}  // namespace

// The span points into a constant array with static storage, so it stays valid for the whole run
// and callers can't change the rows through it.
std::span<const ObjectSpawnerStartUp::Step> ObjectSpawnerStartUp::Steps() { return STEPS; }

const char* ObjectSpawnerStartUp::FolderOf(Folder folder) {
    switch (folder) {
        case Folder::MODEL:
            // Level 0 takes the low folder, level 1 and above the default one. The option is read
            // on each call, so a pool gets the folder that applies when Init reaches its row;
            // changing the option later does not run the table again.
            return GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL) < 1
                       ? ObjectSpawner::LOW_MODEL_TEMPLATE_FOLDER
                       : ObjectSpawner::DEFAULT_TEMPLATE_FOLDER;
        case Folder::GENERIC:
            return ObjectSpawner::GENERIC_TEMPLATE_FOLDER;
        // Shares its result with default, so a folder value without a case of its own also ends in
        // the level objects' folder.
        case Folder::LEVEL_OBJECTS:
        default:
            return ObjectSpawner::DEFAULT_TEMPLATE_FOLDER;
    }
}

void ObjectSpawner::Init() {
    // The environment node, parent of the scenery's pools, and the stand-in for missing templates.
    Game* game = Game::Instance();
    // Stays null when there is no game or the game has no environment node; the rows are still
    // carried out then.
    engine::Transform* environment = game != nullptr ? game->GetEnvironmentNode() : nullptr;
    environmentNode = environment != nullptr ? &environment->Owner() : nullptr;
    // Loaded ahead of the table, so that it is already in place while the rows create pools and
    // load definitions.
    dummyTemplate = engine::Resources::Load<engine::Template>(DUMMY_TEMPLATE);

    // The start-up table, in its order; the effect rows only where effects are on.
    const bool effectsOn = GraphicProfiler::GetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL) >= 1;
    for (const ObjectSpawnerStartUp::Step& step : ObjectSpawnerStartUp::Steps()) {
        // With GAME_EFFECT_LEVEL at 0 this drops the Generic rows and the pools wrapped in
        // EffectsOn; from level 1 on every row runs.
        if (step.effectsOnly && !effectsOn) continue;
        switch (step.kind) {
            case Kind::POOL: {
                // Null stands for the spawner's own pool root. Without an environment node the
                // scenery's rows pass null as well, and so are treated like the POOL_ROOT rows.
                engine::Transform* root = step.parent == Parent::ENVIRONMENT ? environment : nullptr;
                TemplatePool* pool = CreateTemplatePool(step.name, step.initialSize, step.maxSize, root,
                                                        ObjectSpawnerStartUp::FolderOf(step.folder), step.hasEnvMapper);
                // Rows without a reset leave the pool's reset action untouched.
                if (step.reset != nullptr) pool->SetResetAction(step.reset);
                break;
            }
            case Kind::PRELOAD:
                // Called for the loading alone; the returned data is dropped here.
                // SpawnLevelObject later asks for its data through the same method.
                GetObject(step.name);
                break;
            case Kind::GENERIC:
                GetGenericTemplate(step.name);
                break;
        }
    }

    // TakeRecord also makes this call if slot 0 is still empty, so a spawn does not depend on Init
    // having got this far.
    CreateLevelObjectPools();
}

namespace {

// The record pools of the pickups, the air strike's bombs and the rescue cage; none for any other kind.
std::unique_ptr<ObjectPool<LevelObject>> CreatePickupPool(LevelObject::PoolType type) {
    using Type = LevelObject::PoolType;
    // Null means "not one of mine" rather than a failure: CreateLevelObjectPools then goes on to
    // its next source. A new pickup class needs a case here, or its kind ends up with plain
    // LevelObject records unless a later source knows it.
    switch (type) {
        case Type::SHIELD: return std::make_unique<LevelObjectPool<Shield>>();
        case Type::MAGNET: return std::make_unique<LevelObjectPool<Magnet>>();
        case Type::ROCKET_BOOSTER: return std::make_unique<LevelObjectPool<RocketBooster>>();
        case Type::DAMAGE_MULTIPLIER: return std::make_unique<LevelObjectPool<DamageMultiplier>>();
        case Type::MEDAL_MULTIPLIER: return std::make_unique<LevelObjectPool<MedalMultiplier>>();
        case Type::FRENZY_BOOSTER: return std::make_unique<LevelObjectPool<FrenzyBooster>>();
        case Type::AIR_STRIKE_CALLER: return std::make_unique<LevelObjectPool<AirStrikeCaller>>();
        case Type::AIR_STRIKE_BOMB: return std::make_unique<LevelObjectPool<AirStrikeBomb>>();
        case Type::CAGE: return std::make_unique<LevelObjectPool<Cage>>();
        default: return nullptr;
    }
}

// The record pools of the heroes, each kind his own class.
std::unique_ptr<ObjectPool<LevelObject>> CreateHeroPool(LevelObject::PoolType type) {
    using Type = LevelObject::PoolType;
    switch (type) {
        case Type::COMMANDO: return std::make_unique<LevelObjectPool<Commando>>();
        case Type::ROBO_COP: return std::make_unique<LevelObjectPool<RoboCop>>();
        case Type::AGENT: return std::make_unique<LevelObjectPool<Agent>>();
        case Type::JEDI: return std::make_unique<LevelObjectPool<Jedi>>();
        case Type::KILL_BILL: return std::make_unique<LevelObjectPool<KillBill>>();
        case Type::SPARTAN_WARRIOR: return std::make_unique<LevelObjectPool<SpartanWarrior>>();
        default: return nullptr;
    }
}

// The record pools of the heroes' shots and beams and of every explosion.
std::unique_ptr<ObjectPool<LevelObject>> CreateWeaponPool(LevelObject::PoolType type) {
    using Type = LevelObject::PoolType;
    switch (type) {
        case Type::GUN_BULLET: return std::make_unique<LevelObjectPool<GunBullet>>();
        case Type::LASER_BEAM: return std::make_unique<LevelObjectPool<LaserBeam>>();
        case Type::EXPLOSION: return std::make_unique<LevelObjectPool<Explosion>>();
        default: return nullptr;
    }
}

}  // namespace

// Fills every slot, which TakeRecord relies on: it tests slot 0 alone to see whether the pools
// were built, then uses any slot without a check.
void ObjectSpawner::CreateLevelObjectPools() {
    // Kinds whose class has not joined the game yet are plain level objects.
    using Type = LevelObject::PoolType;
    for (std::size_t k = 0; k < levelObjectPools.size(); ++k) {
        // The slot number is the enum value itself. TakeRecord turns a PoolType into an index the
        // same way, and an owned record remembers just that index for its return, so the two must
        // stay in step.
        const auto type = static_cast<Type>(k);
        // The first source that answers wins, so the order matters if two of them know the same
        // kind. CAGE, for example, gets null from the hero and weapon factories, matches none of
        // the three direct comparisons, and is made by CreatePickupPool.
        if (auto heroes = CreateHeroPool(type)) {
            levelObjectPools[k] = std::move(heroes);
        } else if (auto weapons = CreateWeaponPool(type)) {
            levelObjectPools[k] = std::move(weapons);
        } else if (type == Type::MEDAL) {
            levelObjectPools[k] = std::make_unique<LevelObjectPool<Medal>>();
        } else if (type == Type::ALIEN) {
            levelObjectPools[k] = std::make_unique<LevelObjectPool<Alien>>();
        } else if (type == Type::BULLET_EATER) {
            levelObjectPools[k] = std::make_unique<LevelObjectPool<BulletEater>>();
        } else if (auto pickups = CreatePickupPool(type)) {
            levelObjectPools[k] = std::move(pickups);
        } else if (auto features = CreateLevelFeaturePool(type)) {
            levelObjectPools[k] = std::move(features);
        } else if (auto enemies = EnemyRules::CreateEnemyPool(type)) {
            levelObjectPools[k] = std::move(enemies);
        } else {
            // Keeps the slot from staying empty when no source knows the kind.
            levelObjectPools[k] = std::make_unique<LevelObjectPool<LevelObject>>();
        }
    }
}

// The routine does its work across frames, so the pools are not all warmed yet when this returns.
void ObjectSpawner::DelayInit() { StartRoutine(DelayInit_Routine()); }

engine::Routine ObjectSpawner::DelayInit_Routine() {
    // One pool a frame, so that no frame builds hundreds of scene objects; pools made later are not warmed.
    const std::size_t count = templatePools.size();
    // Goes by index, so each pass looks the pool up afresh and pools added during a wait do no
    // harm. The count is fixed, however, so pools must not be removed while this runs.
    for (std::size_t i = 0; i < count; ++i) {
        // Raised before the wait: with 3 pools the first is handled without waiting, the others
        // one frame apart, and one last wait follows the third.
        templatePools[i]->IncreaseActiveRefCount();
        co_await engine::NextFrame{};
    }
}
