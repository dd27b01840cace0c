#pragma once

#include <memory>
#include <vector>

// A stack of idle plain records: the most recently returned record is handed out first.
// Records travel as unique_ptr so that whoever holds one owns it; a holder that shares it further can turn it
// into a shared_ptr.
template <typename T>
class ObjectPool {
public:
    using Pointer = std::unique_ptr<T>;

    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    virtual ~ObjectPool() = default;

    Pointer GetObject() {
        if (pool.empty()) return CreateObject();
        Pointer object = std::move(pool.back());
        pool.pop_back();
        return object;
    }

    // Takes the record back as it is: callers clean what they reuse.
    void ReturnObject(Pointer object) {
        if (object) pool.push_back(std::move(object));
    }

    int GetNumAvailable() const { return static_cast<int>(pool.size()); }

    virtual Pointer CreateObject() { return std::make_unique<T>(); }
    virtual void CleanObject(T& object) { (void)object; }

protected:
    std::vector<Pointer> pool;
};
