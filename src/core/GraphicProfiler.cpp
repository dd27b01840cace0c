#include "core/GraphicProfiler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cctype>
#include <string>

#include "core/DisplayDevice.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/platform/Screen.h"

namespace {

constexpr std::string_view WHITE_SPACE = " \t\r\n\v\f";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(WHITE_SPACE);
    return text.substr(first, last - first + 1);
}

constexpr int LOWEST_GRAPHICS_TIER = 1;
constexpr int HIGH_PROFILE_FRAME_RATE = 60;
// On the low profile the game runs at half the screen's refresh rate.
constexpr int LOW_PROFILE_VSYNC_COUNT = 2;

// The screen's diagonal in inches by the density the device itself reports (not the fallback): a device that
// reports none counts as a large screen.
float DiagonalInches(int width, int height, float engineDpi) {
    if (engineDpi <= 0.0f) return std::numeric_limits<float>::infinity();
    const float w = static_cast<float>(width) / engineDpi;
    const float h = static_cast<float>(height) / engineDpi;
    return std::sqrt(w * w + h * h);
}

const char* LevelName(GraphicProfiler::QualityLevel level) {
    switch (level) {
        case GraphicProfiler::QualityLevel::LOW: return "LOW";
        case GraphicProfiler::QualityLevel::HIGH: return "HIGH";
        case GraphicProfiler::QualityLevel::VERY_HIGH: return "VERY_HIGH";
    }
    return "?";
}

// Above this diagonal a screen is held further from the eye, so it can go with a lower density.
constexpr float PHONE_DIAGONAL_INCHES = 6.5f;

}  // namespace

void GraphicProfiler::Init() {
    // The engine's tier decides unless the device list names the device.
    qualityLevel = engine::Device::GraphicsTier() > LOWEST_GRAPHICS_TIER ? QualityLevel::HIGH : QualityLevel::LOW;
    QualityLevel listed = qualityLevel;
    if (LookupOverride(listed)) qualityLevel = listed;

    // Dense screens render at a lower resolution: the eye cannot tell, the fill rate can.
    DisplayDevice& display = DisplayDevice::Instance();
    const float dpi = display.GetDPI();
    const float diagonal = DiagonalInches(engine::Screen::Width(), engine::Screen::Height(), engine::Screen::Dpi());
    const float target = TargetDpi(qualityLevel, diagonal);
    if (dpi > 0.0f && target / dpi < 1.0f) display.SetScreenScale(target / dpi);

    // Every switch follows the profile.
    gameOptions.fill(qualityLevel != QualityLevel::LOW ? 1 : 0);

    // Frame pacing.
    if (GetGameOption(GameOption::FPS_LEVEL) == 0) {
        engine::Device::SetVSyncCount(LOW_PROFILE_VSYNC_COUNT);
    } else {
        engine::Device::SetVSyncCount(0);
        engine::Device::SetTargetFrameRate(HIGH_PROFILE_FRAME_RATE);
    }

    engine::Log::Info(std::string("[GraphicProfiler] Quality ") + LevelName(qualityLevel) + " for \"" +
                      engine::Device::Model() + "\", render " + std::to_string(engine::Screen::Width()) + "x" +
                      std::to_string(engine::Screen::Height()));
}

std::optional<GraphicProfiler::QualityLevel> GraphicProfiler::FindInDeviceList(std::string_view text,
                                                                               std::string_view model) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;

        // Exactly two fields: a model and its profile.
        const size_t separator = line.find(';');
        if (separator == std::string_view::npos || line.find(';', separator + 1) != std::string_view::npos) continue;
        if (line.substr(0, separator) != model) continue;
        return line.substr(separator + 1) == "1" ? QualityLevel::HIGH : QualityLevel::LOW;
    }
    return std::nullopt;
}

bool GraphicProfiler::LookupOverride(QualityLevel& level) {
    // A cached answer: the list is read once per installation. Anything but a known answer (a damaged or
    // foreign value) counts as not looked up, so the list is simply read again.
    const int cached = engine::Prefs::GetInt(OVERRIDE_PROFILE_CACHE, NOT_LOOKED_UP);
    if (cached == NOT_LISTED) return false;
    if (cached == static_cast<int>(QualityLevel::LOW) || cached == static_cast<int>(QualityLevel::HIGH)) {
        level = static_cast<QualityLevel>(cached);
        return true;
    }

    std::string model = engine::Device::Model();
    for (char& c : model) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    // Without the list nothing is stored, so the next start tries again.
    const auto list = engine::Resources::LoadText(DEVICE_LIST);
    if (!list) return false;
    const auto listed = FindInDeviceList(list->text, model);
    engine::Resources::Release(DEVICE_LIST);

    engine::Prefs::SetInt(OVERRIDE_PROFILE_CACHE, listed ? static_cast<int>(*listed) : NOT_LISTED);
    if (!listed) return false;
    level = *listed;
    return true;
}

float GraphicProfiler::TargetDpi(QualityLevel level, float diagonalInches) {
    const bool phone = diagonalInches <= PHONE_DIAGONAL_INCHES;
    if (level != QualityLevel::LOW) return phone ? 326.0f : 290.0f;
    return phone ? 196.0f : 132.0f;
}

int GraphicProfiler::GetGameOption(GameOption option) {
    const int index = static_cast<int>(option);
    if (index < 0 || index >= static_cast<int>(GameOption::COUNT)) return 0;
    return gameOptions[static_cast<size_t>(index)];
}

void GraphicProfiler::SetGameOption(GameOption option, int value) {
    const int index = static_cast<int>(option);
    if (index < 0 || index >= static_cast<int>(GameOption::COUNT)) return;
    gameOptions[static_cast<size_t>(index)] = value;
}

void GraphicProfiler::ResetForTests() {
    gameOptions.fill(0);
    qualityLevel = QualityLevel::LOW;
}
