/*
 * Finds and opens the native library, looks up its functions and logs failures. Opening is lazy:
 * IsOpen and Resolve take the mutex and call Open, which tries the paths in turn and keeps the
 * first handle it gets. SetPath drops that handle and raises the generation, which makes each
 * NativeFunction look its address up again.
 */
#include "online/bridge/NativeLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/platform/Log.h"

NativeLibrary& NativeLibrary::Instance() {
    static NativeLibrary library;
    return library;
}

void NativeLibrary::SetPath(std::string path) {
    std::lock_guard lock(mutex_);
    // The same path is ignored only while a handle exists, so setting it again after a failed open
    // allows a new try.
    if (path == path_ && handle_) return;
    // The old handle stays open: function addresses handed out earlier may still be in use on another thread.
    path_ = std::move(path);
    handle_ = nullptr;
    triedOpen_ = false;
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

bool NativeLibrary::IsOpen() {
    std::lock_guard lock(mutex_);
    return Open();
}

namespace {

// Beside the executable first, as a packaged game ships it, then the build's library folder.
std::vector<std::string> Candidates(const std::string& fileName) {
    std::vector<std::string> paths{fileName};  // the executable's run path and the loader's own search
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // With the executable at /opt/game/bin/app, this adds /opt/game/bin and the next line
        // /opt/game/lib, each followed by the file name.
        paths.push_back((exe.parent_path() / fileName).string());
        paths.push_back((exe.parent_path().parent_path() / "lib" / fileName).string());
    }
    return paths;
}

}  // namespace

// The caller must hold mutex_, because the path, handle and flag are used here without locking.
bool NativeLibrary::Open() {
    if (handle_) return true;
    if (triedOpen_) return false;
    // Set before the attempt, so a failed search runs and is logged once; later calls return false
    // until SetPath clears the flag.
    triedOpen_ = true;
    const std::string fileName = std::string("lib") + MODULE_NAME + ".so";
    // A path given through SetPath replaces the candidates, with no fallback to them.
    std::vector<std::string> paths = path_.empty() ? Candidates(fileName) : std::vector<std::string>{path_};
    std::string lastError;
    for (const std::string& path : paths) {
        // RTLD_NOW makes unresolved functions fail here rather than at a later call, and
        // RTLD_LOCAL keeps the library's symbols from serving libraries loaded afterwards.
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_) return true;
        if (const char* error = dlerror()) lastError = error;
    }
    engine::Log::Error(std::string("[OnlineLibsCBridge] Cannot open the native library ") + MODULE_NAME + ": " +
                       lastError);
    return false;
}

void* NativeLibrary::Resolve(const char* name) {
    std::lock_guard lock(mutex_);
    if (!Open()) {
        engine::Log::Error(std::string("[OnlineLibsCBridge] ") + name + " failed: the native library is not loaded");
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address)
        engine::Log::Error(std::string("[OnlineLibsCBridge] ") + name +
                           " failed: the native library has no such function");
    return address;
}
