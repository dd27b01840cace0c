#pragma once

namespace engine {
class Material;
}

// The radial timer drawn around booster icons and the dash gauge: a ring between two radii (fractions of the
// ring's box, 0.5 reaching its edge) swept clockwise from the top by the part of the time that is left, with a round head
// where the sweep ends.
namespace booster_ring {

inline constexpr const char* INNER = "_Inner";
inline constexpr const char* OUTER = "_Outer";
inline constexpr const char* PERCENT_FIX_TOP = "_PercentFixTop";
inline constexpr const char* PERCENT_BLUR = "_PercentBlur";
inline constexpr const char* PERCENT = "_Percent";
inline constexpr const char* HEAD = "_Head";

// The fraction left (0 to 1) and where the sweep's head sits: on the unit circle at 2π × fraction from the top,
// clockwise, scaled to the ring's mid radius.
void Update(engine::Material& material, float percent, float inner, float outer);

}  // namespace booster_ring
