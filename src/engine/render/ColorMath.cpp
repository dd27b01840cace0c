#include "engine/render/ColorMath.h"

#include <cstdlib>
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

Color ColorFromJson(const nlohmann::json& value, Color fallback) {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        for (const auto& component : value) {
            if (!component.is_number()) return fallback;
        }
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                value.size() == 4 ? value[3].get<float>() : 1.0f};
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return fallback;
        char* end = nullptr;
        const unsigned long bits = std::strtoul(text.c_str() + 1, &end, 16);
        if (end != text.c_str() + text.size()) return fallback;
        const unsigned long rgba = text.size() == 7 ? (bits << 8) | 0xFFu : bits;
        return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
    }
    return fallback;
}

}  // namespace engine
