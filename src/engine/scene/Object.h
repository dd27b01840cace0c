#pragma once

#include <cstdint>

namespace engine {

// Anything that can be destroyed while others still refer to it: scene objects, components, and game records
// that are retired while held (level objects). Others hold it through Ref<T>, which reads as empty once the
// object is gone or has been retired, so a stale reference never reaches freed or recycled memory.
class Object {
public:
    // One entry of the handle table (Object.cpp keeps it).
    struct HandleEntry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
    };

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Destroy has been asked for; the object stays readable until the end of the frame.
    bool IsBeingDestroyed() const { return beingDestroyed; }

    // Makes every existing Ref to this object read as empty while the object itself lives on. Pools call it
    // when they take an object back, so holders of the old use cannot reach its next one.
    void InvalidateRefs();

    std::uint32_t HandleSlot() const { return slot; }
    std::uint32_t HandleGeneration() const { return generation; }

    // The live object behind a handle, or null when the handle is stale. Inline: every Ref read goes through
    // here, and actors read dozens of them a step. Slot 0 is never handed out and keeps generation 1, so a
    // default handle (generation 0) reads as empty without a test of its own.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= handles.count) return nullptr;
        const HandleEntry& s = handles.slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    // How many handle slots are in use (leak checks in tests).
    static std::uint32_t LiveHandleCount();

protected:
    bool beingDestroyed = false;

private:
    friend class Engine;
    // Where the handle table's slots are now: set again whenever the table grows. Trivially destructible, so
    // objects still alive while static storage unwinds at exit still resolve their handles.
    struct HandleView {
        const HandleEntry* slots;
        std::uint32_t count;
    };
    static inline HandleView handles{nullptr, 0};

    std::uint32_t slot;
    std::uint32_t generation;
};

}  // namespace engine
