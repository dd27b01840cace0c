#pragma once

#include <cstdint>
#include <string>

#include "paint-sprites/Paint.h"

// The house style shared by every painter: flat colours inside one dark outline, a darker band on the side away
// from the light (top left), and a small shine. Things the player must notice (pickups, hazards, glows) are the
// saturated colours; the world is softer.
namespace paint::art {

// Light comes from the top left, so the shade band hugs the lower right.
constexpr Vec LIGHT = {-0.6f, 0.8f};

// Filled and outlined, with a shade band of the given width.
inline void Cel(Canvas& c, const Shape& s, Rgba color, float shade = 0.05f, float line = LINE) {
    c.Paint(s, Lined(color, line));
    if (shade <= 0.0f) return;
    c.PushClip(s);
    c.Paint(Subtract(s, Moved(s, LIGHT * shade)), Shade(color, 0.78f));
    c.PopClip();
}

// A flat part with no shade band (small details inside a bigger shape).
inline void Flat(Canvas& c, const Shape& s, Rgba color, float line = 0.0f) {
    c.Paint(s, Lined(color, line));
}

inline void Shine(Canvas& c, Vec at, float rx, float ry, float alpha = 0.55f) {
    c.Paint(Ellipse(at, rx, ry), WithAlpha(Hex(0xFFFFFF), alpha));
}

// A soft light: a bright core fading to nothing at radius.
inline void Glow(Canvas& c, Vec centre, float radius, Rgba color, float strength = 1.0f) {
    c.Paint(Circle(centre, radius * 0.5f),
            Radial(WithAlpha(color, 0.55f * strength), WithAlpha(color, 0.0f), centre, radius, radius * 0.5f));
}

// Paints f under a transform: moved to at, turned, scaled.
template <class F>
void At(Canvas& c, Vec at, float degrees, float scale, F&& f) {
    c.Push();
    c.Translate(at);
    if (degrees != 0.0f) c.Rotate(degrees);
    if (scale != 1.0f) c.Scale(scale);
    f();
    c.Pop();
}

// Half-planes (within a large box) for cutting lids, mouths and domes; slope tilts the edge.
inline Shape Below(float y, float slope = 0.0f) {
    return Polygon({{-50, -50}, {50, -50}, {50, y + slope * 50}, {-50, y - slope * 50}});
}
inline Shape Above(float y, float slope = 0.0f) {
    return Polygon({{-50, 50}, {50, 50}, {50, y + slope * 50}, {-50, y - slope * 50}});
}

// A seed for the random details of one picture, from its name, so each picture keeps its own details whatever
// is painted before it.
inline std::uint32_t Seed(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

// Common colours.
inline Rgba White() {
    return Hex(0xFFFFFF);
}
inline Rgba Gold() {
    return Hex(0xFFC83A);
}
inline Rgba GoldDark() {
    return Hex(0xD98E1C);
}

}  // namespace paint::art
