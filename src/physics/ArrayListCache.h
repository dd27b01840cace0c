#pragma once

#include <vector>

namespace physics {

// List whose items are kept and reused after Clear, so a step's constraints come
// from the same objects every step. The items lie side by side in one array (the
// solver walks them several times a step); a pointer from AddLast or GetItemAt stays
// valid only until the next AddLast.
template <typename T>
class ArrayListCache {
public:
    T* AddLast() {
        if (numItems < numCacheItems) return &items[numItems++];
        T& item = items.emplace_back();
        item.id = curId++;
        ++numCacheItems;
        ++numItems;
        return &item;
    }
    int GetNumItems() const { return numItems; }
    T* GetItemAt(int i) { return &items[i]; }
    const T* GetItemAt(int i) const { return &items[i]; }
    T* Data() { return items.data(); }
    void Clear() {
        for (int i = 0; i < numItems; ++i) items[i].Reset();
        numItems = 0;
    }

private:
    int curId = 0;
    std::vector<T> items;
    int numItems = 0;
    int numCacheItems = 0;
};

}  // namespace physics
