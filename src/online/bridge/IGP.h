#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// Cross-promotion.
class IGP {
public:
    IGP() = delete;

    // Entry points of the native library.
    static void OLCB_LaunchIGP();
};
