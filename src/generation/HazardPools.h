#pragma once

#include <memory>

#include "core/LevelObject.h"
#include "core/ObjectPool.h"

// The record pools of the ambushing enemies and the deadly obstacles; none for any other kind.
std::unique_ptr<ObjectPool<LevelObject>> CreateHazardPool(LevelObject::PoolType type);
