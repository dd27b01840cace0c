/*
 * Passes local and cloud save requests to the native library by file name. Saving hands over the
 * text with a size chosen by the caller; cloud calls take a callback, while OLCB_LoadGame fills
 * its output arguments before it returns.
 */
#include "online/bridge/SaveGameManager.h"

#include "online/bridge/NativeFunction.h"

int32_t SaveGameManager::OLCB_SaveGame(NativeText saveFileName, NativeText data, int32_t dataSize) {
    static NativeFunction<int32_t(const char*, const char*, int32_t)> fn(__func__);
    // dataSize goes through as given, so the caller has to keep it within the length of the text.
    return fn.CallOr(-1, saveFileName.c_str(), data.c_str(), dataSize);
}

int32_t SaveGameManager::OLCB_SaveGameToCloud(NativeText saveFileName, NativeText data, int32_t dataSize,
                                              CallbackDelegate_CloudSaved callback) {
    static NativeFunction<int32_t(const char*, const char*, int32_t, CallbackDelegate_CloudSaved)> fn(__func__);
    return fn.CallOr(-1, saveFileName.c_str(), data.c_str(), dataSize, callback);
}

int32_t SaveGameManager::OLCB_GetCloudSaves(CallbackDelegate_CloudSaves callback) {
    static NativeFunction<int32_t(CallbackDelegate_CloudSaves)> fn(__func__);
    return fn.CallOr(-1, callback);
}

int32_t SaveGameManager::OLCB_LoadGameFromCloud(int32_t index, NativeText saveFileName,
                                                CallbackDelegate_CloudLoaded callback) {
    static NativeFunction<int32_t(int32_t, const char*, CallbackDelegate_CloudLoaded)> fn(__func__);
    return fn.CallOr(-1, index, saveFileName.c_str(), callback);
}

int32_t SaveGameManager::OLCB_LoadGame(NativeText saveFileName, std::string& data, int32_t& dataSize) {
    static NativeFunction<int32_t(const char*, const char**, int32_t*)> fn(__func__);
    // Locals take the library's answer so that the caller's variables change only on success. For
    // a stored text reported as 10 bytes with a zero at index 4, data gets 4 characters while
    // dataSize becomes 10.
    const char* kept = nullptr;
    int32_t size = 0;
    const int32_t result = fn.CallOr(-1, saveFileName.c_str(), &kept, &size);
    if (result == 0) {
        data = NativeText::CopyKept(kept);
        dataSize = size;
    }
    return result;
}
