#pragma once

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/SphericalHarmonics.h"

// The sky lighting test's data ("RenderTest/SkyLighting"), written by tools/make_sky from a simple sky model: the
// night sky's spherical harmonics as colours, the ground's colour, and polynomials in the sun's elevation for the
// day sky's 27 harmonics coefficients and for the strength of the sunlight.
struct SkyLightingTable {
    static constexpr std::string_view TYPE_NAME = "SkyLightingTable";
    static constexpr int POLYNOMIAL_COEFFICIENTS = 19;
    // Lowest power first, in the sun's elevation in radians. Kept in double: a polynomial of degree 18 loses its
    // digits to cancellation in float.
    using Polynomial = std::array<double, POLYNOMIAL_COEFFICIENTS>;

    std::array<engine::Color, engine::SphericalHarmonics::COEFFICIENTS> nightColors;  // as stored, gamma-encoded
    engine::Color groundColor;                                                         // linear
    Polynomial sunIntensity{};                                                         // the model's units
    std::array<std::array<Polynomial, engine::SphericalHarmonics::COEFFICIENTS>, 3> harmonics{};  // [channel][k]

    static double Evaluate(const Polynomial& polynomial, double x);

    // {"nightColors": 9 colours, "groundColor": a colour, "sunIntensity": 19 numbers, "harmonics": 27 lists of 19
    // numbers, the nine coefficients of red, then green, then blue}. Anything short or malformed does not load.
    static std::shared_ptr<SkyLightingTable> FromJson(const nlohmann::json& json);
};
