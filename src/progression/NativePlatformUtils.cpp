/*
 * Passes the Wi-Fi settings request straight to the engine's platform layer.
 */
#include "progression/NativePlatformUtils.h"

#include "engine/platform/Platform.h"

void NativePlatformUtils::OpenWifiSetting() { engine::Platform::OpenWifiSettings(); }
