#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

// A generation-checked weak handle. It reads as empty (Get() == nullptr, false in a condition) once its object
// has been destroyed or retired; until the end of the frame in which Destroy was called it still reads the
// object. Hold one of these, never a raw pointer, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object != nullptr) {
            slot = object->HandleSlot();
            generation = object->HandleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from engine::Object");
        return static_cast<T*>(Object::Resolve(slot, generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() { slot = generation = 0; }

    // Two handles are equal when they were taken from the same use of the same object, alive or not.
    bool operator==(const Ref& o) const { return slot == o.slot && generation == o.generation; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    std::uint32_t Slot() const { return slot; }
    std::uint32_t Generation() const { return generation; }

private:
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

// A handle to a derived type, empty when the object is not one.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{r.Slot()} << 32) | r.Generation());
    }
};
