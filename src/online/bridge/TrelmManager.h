#pragma once

#include <cstdint>
#include <string>

#include "online/bridge/NativeText.h"

// Analytics: one event as JSON text per call.
class TrelmManager {
public:
    TrelmManager() = delete;

    // Entry points of the native library.
    static void OLCB_AddTrackingEvent(NativeText eventJson);
};
