#include "actors/EnemyRules.h"
#include "core/LevelObjectPool.h"

namespace EnemyRules {

// The ambushers and the deadly obstacles.
std::unique_ptr<ObjectPool<LevelObject>> CreateAmbushEnemyPool(LevelObject::PoolType type) {
    // Each kind adds its line: case LevelObject::PoolType::X: return std::make_unique<LevelObjectPool<X>>();
    switch (type) {
        default: return nullptr;
    }
}

}  // namespace EnemyRules
