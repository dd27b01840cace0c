#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// QeLib data. Nothing calls it.
class QeLib {
public:
    QeLib() = delete;

    // Entry points of the native library.
    static std::string OLCB_GetTLEData(NativeText id);
};
