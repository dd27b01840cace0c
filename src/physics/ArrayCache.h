#pragma once

#include <memory>
#include <vector>

namespace physics {

// Fixed pool of at most maxItems items, created on demand. An item's id is its slot,
// so ids stay below maxItems (contact-pair keys depend on that).
//
// A full pool answers null instead of handing out an item that is still in use, and
// giving an item back twice does nothing the second time.
template <typename T>
class ArrayCache {
public:
    explicit ArrayCache(int maxItemCount) : pool(maxItemCount), inUse(maxItemCount, false), maxItems(maxItemCount) {
        freeIdList.reserve(maxItemCount);
    }
    ArrayCache(const ArrayCache&) = delete;
    ArrayCache& operator=(const ArrayCache&) = delete;

    T* GetItem() {
        int id;
        if (!freeIdList.empty()) {
            id = freeIdList.back();
            freeIdList.pop_back();
        } else {
            id = curId;
            if (pool[id]) return nullptr;  // every slot is created and none is free
            pool[id] = std::make_unique<T>();
            pool[id]->id = id;
            curId = (curId + 1) % maxItems;
        }
        inUse[id] = true;
        return pool[id].get();
    }

    // Returns false (and changes nothing) for an item that is not out of this pool.
    bool ReturnItem(T* item) {
        if (!item || item->id < 0 || item->id >= maxItems || pool[item->id].get() != item || !inUse[item->id]) {
            return false;
        }
        inUse[item->id] = false;
        freeIdList.push_back(item->id);
        item->Reset();
        return true;
    }

    bool IsInUse(const T* item) const {
        return item && item->id >= 0 && item->id < maxItems && pool[item->id].get() == item && inUse[item->id];
    }
    int GetMaxItems() const { return maxItems; }

private:
    std::vector<std::unique_ptr<T>> pool;
    std::vector<bool> inUse;
    int maxItems;
    int curId = 0;
    std::vector<int> freeIdList;
};

}  // namespace physics
