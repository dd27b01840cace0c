#include "core/GraphicProfiler.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Prefs.h"
#include "engine/Resources.h"

namespace {

constexpr std::string_view WHITE_SPACE = " \t\r\n\v\f";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(WHITE_SPACE);
    return text.substr(first, last - first + 1);
}

// Above this diagonal a screen is held further from the eye, so it can go with a lower density.
constexpr float PHONE_DIAGONAL_INCHES = 6.5f;

}  // namespace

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

    std::string model = DeviceModel();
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
