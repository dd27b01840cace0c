#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// The offline store catalogue.
class OfflineStore {
public:
    OfflineStore() = delete;

    // Entry points of the native library.
    static int32_t OLCB_ComputeAndGetOfflineStoreDataSize();
    static int32_t OLCB_GetOfflineStoreData(char* sb, int32_t size);

    // The catalogue JSON, or empty when the library has none or cannot fill it.
    static std::string GetOfflineStoreData();
};
