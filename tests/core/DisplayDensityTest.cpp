/*
 * Checks, from tables of cases, the screen density assumed when the device reports none, and the
 * guess from a graphics card's name whether the machine is a laptop. The two meet in FallbackDpi,
 * which takes the laptop question as a callback; here the callback answers from the table, so no
 * real device is consulted.
 */
#include <gtest/gtest.h>

#include "core/DisplayDevice.h"

namespace {

using Platform = DisplayDevice::Platform;

TEST(DisplayDevice, FallbackDensityByPlatformAndResolution) {
    struct Case {
        Platform platform;
        int width, height;
        bool laptop;
        float expected;
    };
    // The laptop flag decides between rows of equal size: 2560x1600 gives 226 on a laptop and 101
    // otherwise, 1920x1080 gives 130 and 92.
    const Case cases[] = {
        {Platform::ANDROID, 720, 1280, false, 312.0f},
        {Platform::ANDROID, 800, 1280, false, 285.0f},
        {Platform::ANDROID, 1280, 800, false, 285.0f},  // orientation does not matter
        {Platform::ANDROID, 600, 1024, false, 171.0f},
        {Platform::ANDROID, 540, 960, false, 256.0f},
        {Platform::ANDROID, 480, 800, false, 240.0f},
        {Platform::ANDROID, 320, 480, false, 160.0f},
        {Platform::IPHONE, 1536, 2048, false, 290.0f},
        {Platform::IPHONE, 640, 1136, false, 326.0f},
        {Platform::IPHONE, 768, 1024, false, 160.0f},
        {Platform::IPHONE, 640, 960, false, 326.0f},
        {Platform::IPHONE, 320, 480, false, 160.0f},
        {Platform::DESKTOP, 3840, 2160, false, 150.0f},
        {Platform::DESKTOP, 5120, 2880, false, 200.0f},
        {Platform::DESKTOP, 2880, 1800, false, 220.0f},
        {Platform::DESKTOP, 2560, 1600, true, 226.0f},
        {Platform::DESKTOP, 2560, 1600, false, 101.0f},
        {Platform::DESKTOP, 2560, 1440, false, 109.0f},
        {Platform::DESKTOP, 2048, 1152, false, 100.0f},
        {Platform::DESKTOP, 2048, 1536, false, 171.0f},
        {Platform::DESKTOP, 1920, 1440, false, 110.0f},
        {Platform::DESKTOP, 1920, 1200, false, 90.0f},
        {Platform::DESKTOP, 1920, 1080, true, 130.0f},
        {Platform::DESKTOP, 1920, 1080, false, 92.0f},
        {Platform::DESKTOP, 1680, 1050, false, 129.0f},
        {Platform::DESKTOP, 1600, 900, false, 140.0f},
        {Platform::DESKTOP, 1440, 1050, false, 125.0f},
        {Platform::DESKTOP, 1440, 900, false, 110.0f},
        {Platform::DESKTOP, 1366, 768, false, 125.0f},
        {Platform::DESKTOP, 1280, 720, false, 110.0f},
        {Platform::DESKTOP, 1024, 768, false, 96.0f},
        // Sizes the table leaves to the device, which reported nothing: the common desktop density.
        {Platform::DESKTOP, 2560, 1080, false, 96.0f},
        {Platform::DESKTOP, 1920, 1000, false, 96.0f},
        {Platform::OTHER, 1080, 1920, false, 160.0f},
    };
    for (const auto& c : cases) {
        // Counts the callback's calls within one lookup, which may ask once or not at all.
        int laptopQuestions = 0;
        // The 0.0f stands for a device that reported no density, which leads sizes outside the
        // table to the platform's common value.
        const float dpi = DisplayDevice::FallbackDpi(c.platform, c.width, c.height, 0.0f, [&] {
            ++laptopQuestions;
            return c.laptop;
        });
        EXPECT_FLOAT_EQ(dpi, c.expected) << static_cast<int>(c.platform) << " " << c.width << "x" << c.height;
        EXPECT_LE(laptopQuestions, 1);
    }
}

TEST(DisplayDevice, LaptopGraphicsNames) {
    struct Case {
        const char* name;
        bool laptop;
    };
    // A trailing M counts when it closes a model number, even with words after it, as in 750M
    // OpenGL Engine. The M that ends LLVM follows letters, not digits, and does not make a laptop.
    const Case cases[] = {
        {"Intel HD Graphics 4000", true},
        {"NVIDIA GeForce GTX 960M", true},
        {"AMD Radeon Pro 560X Mobile", true},
        {"NVIDIA GeForce GT 750M OpenGL Engine", true},
        {"AMD Radeon R9 M370X", false},  // the M is not at the end
        {"NVIDIA GeForce GTX 1080", false},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayDevice::LooksLikeLaptop(c.name), c.laptop) << c.name;
}

}  // namespace
