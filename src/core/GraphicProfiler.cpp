#include "core/GraphicProfiler.h"

#include <algorithm>
#include <string>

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
