#pragma once

namespace physics {

// Base of every pooled physics object: its slot index in the pool, fixed when the
// pool creates it (contact-pair keys are built from these ids).
class ArrayCacheItem {
public:
    virtual ~ArrayCacheItem() = default;
    virtual void Reset() {}

    int id = 0;
};

}  // namespace physics
