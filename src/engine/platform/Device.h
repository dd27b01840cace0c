#pragma once

#include <string>

namespace engine {

// What the game may ask about the device: model and name (the graphics profile is looked up by model),
// the graphics tier, and the frame pacing it asked for. Set from the command line (--device-model) or tests.
class Device {
public:
    static const std::string& Model();
    static void SetModel(std::string model);
    static const std::string& Name();
    static void SetName(std::string name);
    // The graphics adapter's name ("Intel HD Graphics 4000"); the quality profile tells laptops by it.
    static const std::string& GraphicsDeviceName();
    static void SetGraphicsDeviceName(std::string name);
    // 1 (low) to 3 (high).
    static int GraphicsTier();
    static void SetGraphicsTier(int tier);

    // -1 means the platform's default.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // 0 off, 1 every refresh, 2 every second refresh.
    static int VSyncCount();
    static void SetVSyncCount(int count);

    static void ResetForTests();
};

}  // namespace engine
