/*
 * Plain arithmetic on colours, plus two readers for written ones. The Color overloads of the gamma
 * curves run the float versions on red, green and blue, and ColorFromJson handles arrays itself
 * but hands strings to ParseHexColor. Nothing here clamps, so components outside 0 to 1 carry
 * through.
 */
#include "engine/render/ColorMath.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

Color LerpColor(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color MultiplyColor(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Greyscale(const Color& c) {
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {grey, grey, grey, c.a};
}

float GammaToLinear(float value) {
    // The straight piece also takes negative values, which a fractional power would turn into NaN.
    // At 1 the middle curve and the plain power both give 1, so the pieces meet.
    if (value <= 0.04045f) return value / 12.92f;
    if (value < 1.0f) return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.2f);
}

float LinearToGamma(float value) {
    if (value <= 0.0031308f) return value * 12.92f;
    if (value < 1.0f) return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
    return std::pow(value, 1.0f / 2.2f);
}

Color GammaToLinear(const Color& c) { return {GammaToLinear(c.r), GammaToLinear(c.g), GammaToLinear(c.b), c.a}; }

Color LinearToGamma(const Color& c) { return {LinearToGamma(c.r), LinearToGamma(c.g), LinearToGamma(c.b), c.a}; }

float RelativeLuminance(const Color& c) { return 0.212671f * c.r + 0.71516f * c.g + 0.072169f * c.b; }

bool ParseHexColor(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // Each pair of digits fills channel i / 2: in "#FF8000" i = 3 reads "80" as 8 * 16 + 0 = 128,
    // so channel 1 becomes 128 / 255, about 0.502. With seven characters the loop ends before
    // channel 3, leaving alpha at 1.
    for (std::size_t i = 1; i < text.size(); i += 2) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        channels[i / 2] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Color ColorFromJson(const nlohmann::json& value, Color fallback) {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Types are checked before any get, so one wrong component gives the whole fallback rather
        // than an exception.
        for (const auto& component : value) {
            if (!component.is_number()) return fallback;
        }
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                value.size() == 4 ? value[3].get<float>() : 1.0f};
    }
    Color parsed;
    if (value.is_string() && ParseHexColor(value.get<std::string>(), parsed)) return parsed;
    return fallback;
}

}  // namespace engine
