#pragma once

// Calls into the phone's own system that the online library does not make for us.
class NativePlatformUtils {
public:
    // Opens the device's Wi-Fi settings over the game (here, a recorded call of the platform stand-in).
    static void OpenWifiSetting();
};
