/*
 * Picks the class behind a pool type and returns a new, separately owned record pool that makes
 * objects of that class. No state is shared between calls, so a further kind takes only its
 * include and its own case.
 */
#include "actors/BikerEnemy.h"
#include "actors/BomberEnemy.h"
#include "actors/EnemyRules.h"
#include "actors/HopperEnemy.h"
#include "actors/JumperEnemy.h"
#include "actors/Net.h"
#include "actors/NetThrowerEnemy.h"
#include "actors/Spider.h"
#include "actors/UFOPatrolEnemy.h"
#include "core/LevelObjectPool.h"

namespace EnemyRules {

// The meet-time enemies, the chasers and the net thrower with its net.
std::unique_ptr<ObjectPool<LevelObject>> CreateMeetEnemyPool(LevelObject::PoolType type) {
    using Type = LevelObject::PoolType;
    switch (type) {
        case Type::HOPPER_ENEMY: return std::make_unique<LevelObjectPool<HopperEnemy>>();
        case Type::UFO_PATROL_ENEMY: return std::make_unique<LevelObjectPool<UFOPatrolEnemy>>();
        case Type::JUMPER_ENEMY: return std::make_unique<LevelObjectPool<JumperEnemy>>();
        case Type::BOMBER_ENEMY: return std::make_unique<LevelObjectPool<BomberEnemy>>();
        case Type::BIKER_ENEMY: return std::make_unique<LevelObjectPool<BikerEnemy>>();
        case Type::SPIDER: return std::make_unique<LevelObjectPool<Spider>>();
        case Type::NET_THROWER_ENEMY: return std::make_unique<LevelObjectPool<NetThrowerEnemy>>();
        case Type::NET: return std::make_unique<LevelObjectPool<Net>>();
        // Null tells CreateEnemyPool that the kind is not handled here, and makes it go on to
        // CreateAmbushEnemyPool. It is an ordinary answer, not an error.
        default: return nullptr;
    }
}

}  // namespace EnemyRules
