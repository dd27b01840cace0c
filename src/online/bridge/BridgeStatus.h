#pragma once

#include <cstdint>

// The native library's status bits: a set bit means that module is not ready; 0 means every module is.
enum class BridgeStatus : int32_t {
    INITIAL = 8191,  // all thirteen bits
    CREATED = 4095,
    INITIALIZED = 0,
    ORRIN_INIT_FAILED = 1,
    IAP_INIT_FAILED = 2,
    SOCIAL_INIT_FAILED = 4,
    DRAVIK_INIT_FAILED = 8,
    TEMBOR_INIT_FAILED = 16,
    SAVEGAME_INIT_FAILED = 32,
    OF_INIT_FAILED = 64,
    IGB_INIT_FAILED = 128,
    IGP_INIT_FAILED = 256,
    CHAT_INIT_FAILED = 512,
    QELIB_INIT_FAILED = 1024,
    POPUPS_INIT_FAILED = 2048,
};
