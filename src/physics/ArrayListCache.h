#pragma once

#include <memory>
#include <vector>

namespace physics {

// List whose items are kept and reused after Clear, so a step's constraints come
// from the same objects every step.
template <typename T>
class ArrayListCache {
public:
    T* AddLast() {
        if (numItems < numCacheItems) return items[numItems++].get();
        items.push_back(std::make_unique<T>());
        items.back()->id = curId++;
        ++numCacheItems;
        return items[numItems++].get();
    }
    int GetNumItems() const { return numItems; }
    T* GetItemAt(int i) const { return items[i].get(); }
    void Clear() {
        for (int i = 0; i < numItems; ++i) items[i]->Reset();
        numItems = 0;
    }

private:
    int curId = 0;
    std::vector<std::unique_ptr<T>> items;
    int numItems = 0;
    int numCacheItems = 0;
};

}  // namespace physics
