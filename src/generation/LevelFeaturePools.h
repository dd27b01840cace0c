#pragma once

#include <memory>

#include "core/LevelObject.h"
#include "core/ObjectPool.h"

// The record pools of the level's features: falling slabs, crates, "?" boxes and portals; none for any other kind.
std::unique_ptr<ObjectPool<LevelObject>> CreateLevelFeaturePool(LevelObject::PoolType type);
