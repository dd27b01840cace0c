/*
 * Maps a pool type to a newly built pool of the matching actor class, handed over as its sole
 * owner behind the common LevelObject pool interface.
 */
#include "actors/Ambushers.h"
#include "actors/DeadlyObstacles.h"
#include "actors/EnemyRules.h"
#include "core/LevelObjectPool.h"

namespace EnemyRules {

// The ambushers and the deadly obstacles.
std::unique_ptr<ObjectPool<LevelObject>> CreateAmbushEnemyPool(LevelObject::PoolType type) {
    using Type = LevelObject::PoolType;
    // Nothing is cached here: asking twice for ROCKET builds two separate pools, so the caller has
    // to keep the one it gets.
    switch (type) {
        case Type::DIGGER_ENEMY: return std::make_unique<LevelObjectPool<DiggerEnemy>>();
        case Type::HANGER_ENEMY: return std::make_unique<LevelObjectPool<HangerEnemy>>();
        case Type::HAMMER_SWINGER_ENEMY: return std::make_unique<LevelObjectPool<HammerSwingerEnemy>>();
        case Type::ROCK: return std::make_unique<LevelObjectPool<Rock>>();
        case Type::ROCKET: return std::make_unique<LevelObjectPool<Rocket>>();
        case Type::MINE: return std::make_unique<LevelObjectPool<Mine>>();
        case Type::BARREL: return std::make_unique<LevelObjectPool<Barrel>>();
        case Type::WHEEL: return std::make_unique<LevelObjectPool<Wheel>>();
        case Type::WHEEL_STATIC: return std::make_unique<LevelObjectPool<WheelStatic>>();
        case Type::ELECTRIC_ROD: return std::make_unique<LevelObjectPool<ElectricRod>>();
        // A type outside this group gives an empty pointer, not an error, so test the result
        // before use. A type added to the group without its own case also ends up here silently.
        default: return nullptr;
    }
}

}  // namespace EnemyRules
