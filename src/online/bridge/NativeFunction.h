#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "online/bridge/NativeLibrary.h"

// One function of the native library, looked up by its exact name on first use and kept until the library is
// opened anew. Missing, it fails the call that needs it: the call returns the given fallback and logs an error.
template <typename Signature>
class NativeFunction;

template <typename R, typename... Args>
class NativeFunction<R(Args...)> {
public:
    using Pointer = R (*)(Args...);

    explicit NativeFunction(const char* name) : name_(name) {}

    Pointer Get() {
        const uint32_t generation = NativeLibrary::Instance().Generation();
        if (generation_.load(std::memory_order_acquire) == generation) return pointer_.load(std::memory_order_acquire);
        Pointer resolved = reinterpret_cast<Pointer>(NativeLibrary::Instance().Resolve(name_));
        // A failed lookup is not cached: every call that needs a missing function reports it.
        if (resolved) {
            pointer_.store(resolved, std::memory_order_release);
            generation_.store(generation, std::memory_order_release);
        }
        return resolved;
    }

    // Calls the function; a void function needs no fallback.
    template <typename... Passed>
    void Call(Passed&&... args) requires std::is_void_v<R> {
        if (Pointer fn = Get()) fn(std::forward<Passed>(args)...);
    }

    template <typename Fallback, typename... Passed>
    R CallOr(Fallback fallback, Passed&&... args) requires(!std::is_void_v<R>) {
        Pointer fn = Get();
        return fn ? fn(std::forward<Passed>(args)...) : static_cast<R>(fallback);
    }

private:
    const char* name_;
    std::atomic<Pointer> pointer_{nullptr};
    std::atomic<uint32_t> generation_{0};
};
