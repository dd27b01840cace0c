#pragma once

#include <memory>
#include <vector>

// A growable list that keeps its instances when cleared or shrunk and hands them out again, so that a list
// rebuilt every frame allocates only when it grows past its largest size.
template <typename T>
class CacheList {
public:
    int GetNumObjects() const { return numObjects; }
    int GetNumCachedObjects() const { return numCachedObject; }

    void Clear() { numObjects = 0; }

    T* GetObjectAt(int index) const {
        if (index < 0 || index >= numObjects) return nullptr;
        return list[static_cast<size_t>(index)].get();
    }

    T& AddBack() {
        if (numObjects >= numCachedObject) {
            list.push_back(std::make_unique<T>());
            ++numCachedObject;
        }
        return *list[static_cast<size_t>(numObjects++)];
    }

    void SetSize(int size) {
        if (size < 0) size = 0;
        while (numCachedObject < size) {
            list.push_back(std::make_unique<T>());
            ++numCachedObject;
        }
        numObjects = size;
    }

private:
    std::vector<std::unique_ptr<T>> list;
    int numObjects = 0;
    int numCachedObject = 0;
};
