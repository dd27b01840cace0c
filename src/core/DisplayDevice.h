#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Singleton.h"

// What the game knows of the screen's density. Devices that report no density get one from a table of known
// screen sizes, so that touch distances measured in centimetres still feel the same everywhere.
class DisplayDevice : public Singleton<DisplayDevice> {
public:
    static constexpr float CM_TO_INCH = 0.39370078f;
    static constexpr float INCH_TO_CM = 2.54f;

    // The kinds of platform the fallback table tells apart.
    enum class Platform { ANDROID, IPHONE, DESKTOP, OTHER };

    float GetDPI() const { return dpi; }
    float GetDotsPerCentimeter() const { return dotsPerCentimeter; }

    // Renders at a share of the current resolution (full-screen mode and refresh rate kept); the density
    // follows, so that centimetres on the screen stay centimetres.
    void SetScreenScale(float scale);

    // The density for a device that reports none, from its platform and its resolution in pixels.
    // isLaptop is asked only where the table tells laptops from other desktops.
    static float FallbackDpi(Platform platform, int width, int height, float engineDpi,
                             const std::function<bool()>& isLaptop);

    // Whether a graphics device name reads as a laptop part.
    static bool LooksLikeLaptop(const std::string& graphicsDeviceName);

    // The platform whose table a device without a density reads. The game presents itself as an Android
    // phone (back key, moving to the background), so that is where it starts.
    static void SetPlatform(Platform value) { platform = value; }
    static Platform GetPlatform() { return platform; }

    // Forgets the shared instance, the laptop answer and the platform choice.
    static void ResetForTests();

private:
    friend class Singleton<DisplayDevice>;
    DisplayDevice();

    static bool IsLaptop();

    float dpi = 0.0f;
    float dotsPerCentimeter = 0.0f;
    inline static std::optional<bool> isLaptop;
    inline static Platform platform = Platform::ANDROID;
};
