#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// Saves kept by the library, and the cloud saves nothing calls.
class SaveGameManager {
public:
    SaveGameManager() = delete;

    using CallbackDelegate_CloudSaved = void (*)();
    using CallbackDelegate_CloudSaves = void (*)(int32_t count);
    using CallbackDelegate_CloudLoaded = void (*)(const char* data, int32_t size);

    // Entry points of the native library.
    static int32_t OLCB_SaveGame(NativeText saveFileName, NativeText data, int32_t dataSize);
    static int32_t OLCB_SaveGameToCloud(NativeText saveFileName, NativeText data, int32_t dataSize,
                                        CallbackDelegate_CloudSaved callback);
    static int32_t OLCB_GetCloudSaves(CallbackDelegate_CloudSaves callback);
    static int32_t OLCB_LoadGameFromCloud(int32_t index, NativeText saveFileName,
                                          CallbackDelegate_CloudLoaded callback);

    // 0 = success: data is then the library's stored text, copied up to its first zero, and dataSize the size it
    // reports. Both are left as they were on failure.
    static int32_t OLCB_LoadGame(NativeText saveFileName, std::string& data, int32_t& dataSize);
};
