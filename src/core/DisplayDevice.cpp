/*
 * Works out how many pixels the screen packs into an inch and a centimetre. The constructor takes
 * the engine's density and turns to the fallback tables only when that is zero or negative, using
 * the static platform choice, so the platform must be set before the instance is first made. The
 * tables compare sides by length, which makes the result independent of orientation.
 */
#include "core/DisplayDevice.h"

#include <algorithm>
#include <regex>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"

namespace {

// Desktop resolutions the table has no answer for would otherwise keep the device's own "no density" value,
// and every distance measured in centimetres would then divide by zero. Such screens get the common desktop
// density instead.
constexpr float DESKTOP_DEFAULT_DPI = 96.0f;

float AndroidDpi(int d, int e) {
    if (d >= 1280) return e >= 800 ? 285.0f : 312.0f;
    if (d >= 1024) return 171.0f;
    if (d >= 960) return 256.0f;
    if (d >= 800) return 240.0f;
    return 160.0f;
}

// Density does not rise steadily with size here: 960 gives 326 but 1024 gives 160, so the tests
// must run from the largest down.
float IphoneDpi(int d) {
    if (d >= 2048) return 290.0f;
    if (d >= 1136) return 326.0f;
    if (d >= 1024) return 160.0f;
    if (d >= 960) return 326.0f;
    return 160.0f;
}

// Returns the engine's own value where the table keeps it.
float DesktopDpi(int d, int e, float engineDpi, const std::function<bool()>& isLaptop) {
    if (d >= 3840) return e <= 2160 ? 150.0f : 200.0f;
    // A 2880 screen with another short side falls through: 2880x1620 lands in the next branch and
    // gets 226 or 101.
    if (d >= 2880 && e == 1800) return 220.0f;
    if (d >= 2560) {
        if (e >= 1600) return isLaptop() ? 226.0f : 101.0f;
        if (e >= 1440) return 109.0f;
        return engineDpi;
    }
    if (d >= 2048) return e <= 1152 ? 100.0f : 171.0f;
    if (d >= 1920) {
        if (e >= 1440) return 110.0f;
        if (e >= 1200) return 90.0f;
        if (e >= 1080) return isLaptop() ? 130.0f : 92.0f;
        return engineDpi;
    }
    if (d >= 1680) return 129.0f;
    if (d >= 1600) return 140.0f;
    if (d >= 1440) return e >= 1050 ? 125.0f : 110.0f;
    if (d >= 1366) return 125.0f;
    if (d >= 1280) return 110.0f;
    return 96.0f;
}

}  // namespace

float DisplayDevice::FallbackDpi(Platform platform, int width, int height, float engineDpi,
                                 const std::function<bool()>& isLaptop) {
    const int d = std::max(width, height);
    const int e = std::min(width, height);
    switch (platform) {
        case Platform::ANDROID: return AndroidDpi(d, e);
        case Platform::IPHONE: return IphoneDpi(d);
        case Platform::DESKTOP: {
            const float dpi = DesktopDpi(d, e, engineDpi, isLaptop);
            // A 1920x1000 desktop, for example, gets the engine's value back from the table; if
            // that is 0, the result is 96.
            return dpi > 0.0f ? dpi : DESKTOP_DEFAULT_DPI;
        }
        case Platform::OTHER: break;
    }
    return 160.0f;
}

bool DisplayDevice::LooksLikeLaptop(const std::string& graphicsDeviceName) {
    static const std::regex pattern(R"(^(.*mobile.*|intel hd graphics.*|.*m\s*(series)?\s*(opengl engine)?)$)",
                                    std::regex::icase);
    std::string lower = graphicsDeviceName;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::regex_match(lower, pattern);
}

DisplayDevice::DisplayDevice() {
    dpi = engine::Screen::Dpi();
    if (dpi <= 0.0f) {
        dpi = FallbackDpi(platform, engine::Screen::Width(), engine::Screen::Height(), dpi, IsLaptop);
    }
    dotsPerCentimeter = dpi * CM_TO_INCH;
}

void DisplayDevice::SetScreenScale(float scale) {
    const int width = static_cast<int>(static_cast<float>(engine::Screen::Width()) * scale);
    const int height = static_cast<int>(static_cast<float>(engine::Screen::Height()) * scale);
    // The refresh rate is the screen's own and stays as it is.
    engine::Screen::SetResolution(width, height, engine::Screen::FullScreen());
    // The density is scaled in place, so calls compound: 0.5 twice turns 96 into 48, then 24.
    dpi *= scale;
    dotsPerCentimeter = dpi * CM_TO_INCH;
}

bool DisplayDevice::IsLaptop() {
    // The name is matched once and the answer kept in a static, so it outlives the instance until
    // ResetForTests clears it.
    if (!isLaptop) isLaptop = LooksLikeLaptop(engine::Device::GraphicsDeviceName());
    return *isLaptop;
}

void DisplayDevice::ResetForTests() {
    Destroy();
    isLaptop.reset();
    platform = Platform::ANDROID;
}
