#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "core/ObjectPool.h"

namespace detail {
// The record type a pool of T hands out: T's own PoolBase when it names one (every kind of level object shares
// its base's pools), otherwise T itself.
template <typename T>
struct PoolBaseOf {
    using type = T;
};
template <typename T>
    requires requires { typename T::PoolBase; }
struct PoolBaseOf<T> {
    using type = typename T::PoolBase;
};
}  // namespace detail

// The record pool of one kind of level object. It hands out records of the common base so that the spawner
// keeps one pool per kind side by side, and every record it makes starts from a Reset.
template <typename T, typename Base = typename detail::PoolBaseOf<T>::type>
    requires std::derived_from<T, Base> && requires(Base& base) { base.Reset(); }
class LevelObjectPool : public ObjectPool<Base> {
public:
    using Pointer = typename ObjectPool<Base>::Pointer;

    Pointer CreateObject() override {
        auto object = std::make_unique<T>();
        object->Reset();
        return object;
    }

    void CleanObject(Base& object) override { object.Reset(); }
};
