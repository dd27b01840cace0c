#pragma once

#include <array>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/ShaderGlobals.h"

namespace engine {

// Light arriving from every direction, kept as the nine real spherical harmonics of bands 0 to 2 per colour
// channel: smooth enough to light a whole sky with 27 numbers. Directions are unit vectors with y up; the basis
// is the usual one with y as its vertical axis:
//   0: 1   1: z   2: y   3: x   4: xz   5: yz   6: 3y^2 - 1   7: xy   8: x^2 - z^2   (times their constants).
struct SphericalHarmonics {
    static constexpr int COEFFICIENTS = 9;
    // coefficients[channel][k], channels red, green, blue.
    std::array<std::array<float, COEFFICIENTS>, 3> coefficients{};

    static float Basis(int k, Vector3 direction);
    // The light from a direction (alpha 1).
    Color Evaluate(Vector3 direction) const;
    // Turns the light about the vertical axis: what came from azimuth a (atan2(z, x)) comes from a + angle.
    // Band 0 and the vertical terms stay; the pairs of band 1 and the first pair of band 2 turn by the angle,
    // the second pair of band 2 by twice it.
    void RotateAboutVertical(float angle);
    // From a (t = 0) to b (t = 1), coefficient by coefficient.
    static SphericalHarmonics Lerp(const SphericalHarmonics& a, const SphericalHarmonics& b, float t);

    // The seven vectors effects read, with the basis constants folded in:
    //   light(n) = (A.n + A.w, per channel) + (B . (xy, yz, yy, zx), per channel) + C.rgb * (x^2 - z^2).
    enum Packed { A_RED, A_GREEN, A_BLUE, B_RED, B_GREEN, B_BLUE, C, PACKED_COUNT };
    using PackedVectors = std::array<Vector4, PACKED_COUNT>;
    // The shader vectors' names, in the order above.
    static constexpr std::array<std::string_view, PACKED_COUNT> PACKED_NAMES = {"SHAr", "SHAg", "SHAb", "SHBr",
                                                                               "SHBg", "SHBb", "SHC"};
    PackedVectors Pack() const;
    static Color EvaluatePacked(const PackedVectors& packed, Vector3 direction);
};

}  // namespace engine
