#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace physics {

// Storage for objects that are made once and then recycled by their owner: they come
// from blocks of many at a time, so a warming world asks the heap a few times instead of
// once per object, and neighbours made together sit together in memory. Nothing is
// given back before the pool goes.
template <typename T, size_t BLOCK = 64>
class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A new default-made object; its address never changes.
    T* Make() {
        if (used == BLOCK || blocks.empty()) {
            blocks.push_back(std::make_unique<T[]>(BLOCK));
            used = 0;
        }
        return &blocks.back()[used++];
    }
    size_t Count() const { return blocks.empty() ? 0 : (blocks.size() - 1) * BLOCK + used; }

private:
    std::vector<std::unique_ptr<T[]>> blocks;
    size_t used = 0;
};

}  // namespace physics
