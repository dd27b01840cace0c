#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

Color LerpColor(const Color& from, const Color& to, float t);
Color MultiplyColor(const Color& a, const Color& b);
// Grey by the usual luminance weights; alpha kept.
Color Greyscale(const Color& color);

// The sRGB transfer curves between a colour as stored (pictures, colour pickers) and linear light. Values of 1 and
// above, which only lighting produces, follow the plain powers 2.2 and 1/2.2, so the curves go on smoothly past
// white instead of folding back. Alpha is not converted.
float GammaToLinear(float value);
float LinearToGamma(float value);
Color GammaToLinear(const Color& color);
Color LinearToGamma(const Color& color);
// The brightness of a linear colour as the eye weighs the channels.
float RelativeLuminance(const Color& color);

// "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); false, with out untouched, for anything else.
bool ParseHexColor(std::string_view text, Color& out);

// Template data writes a colour as [r, g, b] or [r, g, b, a] from 0 to 1, or as "#RRGGBB" / "#RRGGBBAA".
// Anything else reads as the fallback.
Color ColorFromJson(const nlohmann::json& value, Color fallback = Color::White());

}  // namespace engine
