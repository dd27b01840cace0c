#pragma once

#include <cstdint>

namespace engine {

// Anything that can be destroyed while others still refer to it: scene objects, components, and game records
// that are retired while held (level objects). Others hold it through Ref<T>, which reads as empty once the
// object is gone or has been retired, so a stale reference never reaches freed or recycled memory.
class Object {
public:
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

    // The live object behind a handle, or null when the handle is stale.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
    // How many handle slots are in use (leak checks in tests).
    static std::uint32_t LiveHandleCount();

protected:
    bool beingDestroyed = false;

private:
    friend class Engine;
    std::uint32_t slot;
    std::uint32_t generation;
};

}  // namespace engine
