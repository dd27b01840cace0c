#include "actors/EnemyRules.h"
#include "core/LevelObjectPool.h"

namespace EnemyRules {

// The meet-time enemies, the chasers and the net thrower with its net.
std::unique_ptr<ObjectPool<LevelObject>> CreateMeetEnemyPool(LevelObject::PoolType type) {
    // Each kind adds its line: case LevelObject::PoolType::X: return std::make_unique<LevelObjectPool<X>>();
    switch (type) {
        default: return nullptr;
    }
}

}  // namespace EnemyRules
