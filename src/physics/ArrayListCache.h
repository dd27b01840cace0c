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
        return AddNew();
    }
    int GetNumItems() const { return numItems; }
    T* GetItemAt(int i) { return &items[i]; }
    const T* GetItemAt(int i) const { return &items[i]; }
    T* Data() { return items.data(); }
    // Items are kept as they are: whoever takes one sets what it reads.
    void Clear() { numItems = 0; }

private:
    // Out of line, so that taking a kept item stays small enough to inline.
#if defined(__GNUC__)
    __attribute__((noinline))
#endif
    T* AddNew() {
        T& item = items.emplace_back();
        ++numCacheItems;
        ++numItems;
        return &item;
    }

    std::vector<T> items;
    int numItems = 0;
    int numCacheItems = 0;
};

}  // namespace physics
