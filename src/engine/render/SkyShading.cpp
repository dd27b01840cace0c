/*
 * Computes the sky's colours point by point from the values a draw command carries. A caller finds
 * the part with PartOf and turns a disc point into a direction with DomeDirection, then asks Dome
 * or Ground for linear light and passes it through Displayed. SunTint needs no direction and has
 * already been through Displayed.
 */
#include "engine/render/SkyShading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/ColorMath.h"

namespace engine {
namespace {

// How quickly the ground fades into the sky's colour towards the horizon: far ground is seen through air.
constexpr float HAZE_FALLOFF = 6.0f;

Color Rgb(const Vector4& v) { return {v[0], v[1], v[2], 1.0f}; }

}  // namespace

SkyShading::Part SkyShading::PartOf(const DrawCommand& command) {
    // The part is a float, so the cuts lie halfway between whole numbers: 0.9 still means GROUND.
    // A command without a material counts as DOME.
    const float part = command.material ? command.material->GetFloat("_Part", 0.0f) : 0.0f;
    if (part >= 1.5f) return Part::SUN;
    if (part >= 0.5f) return Part::GROUND;
    return Part::DOME;
}

// (0.6, 0) looks along (0.6, 0, 0.8), while (3, 4) lies outside and is pulled back to (0.6, 0.8,
// 0). The early return also keeps the root below from going negative.
Vector3 SkyShading::DomeDirection(float u, float v) {
    const float squared = u * u + v * v;
    if (squared >= 1.0f) {
        const float length = std::sqrt(squared);
        return {u / length, v / length, 0.0f};
    }
    return {u, v, std::sqrt(1.0f - squared)};
}

SphericalHarmonics::PackedVectors SkyShading::Harmonics(const DrawCommand& command, const char* prefix) {
    SphericalHarmonics::PackedVectors packed{};
    for (int i = 0; i < SphericalHarmonics::PACKED_COUNT; ++i) {
        packed[i] = command.ShaderVector(std::string(prefix) + std::string(SphericalHarmonics::PACKED_NAMES[i]));
    }
    return packed;
}

Color SkyShading::Dome(const DrawCommand& command, Vector3 direction) {
    return SphericalHarmonics::EvaluatePacked(Harmonics(command, ""), direction);
}

Color SkyShading::Ground(const DrawCommand& command, Vector3 direction) {
    const SphericalHarmonics::PackedVectors ambient = Harmonics(command, "My");
    const Color albedo = Rgb(command.ShaderVector("groundColor"));
    const Color sun = Rgb(command.ShaderVector("lightColor"));
    // The y of the light's direction scales the sun: 0.5 gives half its light, and a sun below the
    // horizon gives none.
    const float sunHeight = std::max(0.0f, command.ShaderVector("lightDir")[1]);
    // Flat ground faces straight up: the sky above and the sun's height light all of it alike.
    const Color sky = SphericalHarmonics::EvaluatePacked(ambient, {0.0f, 1.0f, 0.0f});
    const Color lit = MultiplyColor(albedo, {sky.r + sun.r * sunHeight, sky.g + sun.g * sunHeight,
                                             sky.b + sun.b * sunHeight, 1.0f});
    // Towards the horizon the ground takes on the colour of the sky just above it there.
    const float across = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // Straight down has no horizontal direction, so +z stands in and avoids dividing by zero.
    const Vector3 horizon = across > 0.0f ? Vector3{direction.x / across, 0.0f, direction.z / across}
                                          : Vector3{0.0f, 0.0f, 1.0f};
    const Color haze = SphericalHarmonics::EvaluatePacked(ambient, horizon);
    // At the horizon this is 0 and only haze shows. At y -0.1 it is 1 - exp(-0.6), about 0.45, and
    // straight down it is above 0.99. Directions above the horizon count as 0.
    const float clearness = 1.0f - std::exp(-HAZE_FALLOFF * std::max(0.0f, -direction.y));
    return LerpColor(haze, lit, clearness);
}

Color SkyShading::SunTint(const DrawCommand& command) {
    const Color light = Rgb(command.ShaderVector("lightColor"));
    const float brightest = std::max({light.r, light.g, light.b});
    // Written as a negation so that a NaN brightness also ends up white.
    if (!(brightest > 0.0f)) return Color::White();
    // Only the ratio of the channels survives: (2, 1, 0.5) becomes (1, 0.5, 0.25) before the gamma
    // step.
    return Displayed({light.r / brightest, light.g / brightest, light.b / brightest, 1.0f});
}

Color SkyShading::Displayed(const Color& linear) {
    const Color shown = LinearToGamma(linear);
    return {std::clamp(shown.r, 0.0f, 1.0f), std::clamp(shown.g, 0.0f, 1.0f), std::clamp(shown.b, 0.0f, 1.0f), 1.0f};
}

}  // namespace engine
