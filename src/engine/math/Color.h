/*
 * Holds a colour as four floats usable in constant expressions, storing channels as given without
 * clamping.
 */
#pragma once

namespace engine {

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    // Compares floats exactly, so nearly equal colours differ.
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Transparent black, whereas a default-constructed Color is opaque white.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
