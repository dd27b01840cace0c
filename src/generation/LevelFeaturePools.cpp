/*
 * Maps each level feature kind to a newly made pool of its own record type, which the caller then
 * owns.
 */
#include "generation/LevelFeaturePools.h"

#include "actors/DestroyableObstacle.h"
#include "actors/FallingPlatform.h"
#include "actors/HiddenBox.h"
#include "actors/Teleporter.h"
#include "core/LevelObjectPool.h"

std::unique_ptr<ObjectPool<LevelObject>> CreateLevelFeaturePool(LevelObject::PoolType type) {
    using Type = LevelObject::PoolType;
    switch (type) {
        case Type::FALLING_PLATFORM: return std::make_unique<LevelObjectPool<FallingPlatform>>();
        case Type::DESTROYABLE_OBSTACLE: return std::make_unique<LevelObjectPool<DestroyableObstacle>>();
        case Type::HIDDEN_BOX: return std::make_unique<LevelObjectPool<HiddenBox>>();
        case Type::TELEPORTER: return std::make_unique<LevelObjectPool<Teleporter>>();
        // Null means the kind is not a level feature, so the result has to be tested before it is
        // used.
        default: return nullptr;
    }
}
