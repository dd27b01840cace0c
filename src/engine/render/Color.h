#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A colour with components from 0 to 1, straight (not premultiplied) alpha.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    friend bool operator==(const Color&, const Color&) = default;
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static Color Lerp(const Color& from, const Color& to, float t);
    // Grey by the usual luminance weights; alpha kept.
    Color Greyscale() const;

    // Template data writes a colour as [r, g, b] or [r, g, b, a] from 0 to 1, or as "#RRGGBB" / "#RRGGBBAA".
    // Anything else reads as the fallback.
    static Color FromJson(const nlohmann::json& value, Color fallback = White());
};

}  // namespace engine
