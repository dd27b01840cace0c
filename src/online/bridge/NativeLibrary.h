#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// The native online library, opened by its module name the first time a function is needed. Each function is
// looked up by its exact name; a function the library lacks fails only the call that needs it.
class NativeLibrary {
public:
    static constexpr const char* MODULE_NAME = "OnlineLibsCBridge";

    static NativeLibrary& Instance();

    // A full path to open instead of searching by module name (tests, packaged builds).
    void SetPath(std::string path);

    // The address of the function of that exact name, or null (with an error in the log) when the library or the
    // function is missing.
    void* Resolve(const char* name);

    // Bumped whenever the library is opened anew, so that cached function addresses are looked up again.
    uint32_t Generation() const { return generation_.load(std::memory_order_acquire); }

    bool IsOpen();

private:
    NativeLibrary() = default;
    bool Open();  // under mutex_

    std::mutex mutex_;
    std::string path_;
    void* handle_ = nullptr;
    bool triedOpen_ = false;
    std::atomic<uint32_t> generation_{1};
};
