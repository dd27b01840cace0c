/*
 * Evaluates nine-term lighting per colour channel in two matching ways. Evaluate sums coefficient
 * times Basis, while Pack folds the basis constants into vectors that EvaluatePacked combines with
 * plain products of the direction. The coefficient order set by Basis is shared by Pack and
 * RotateAboutVertical, so a reordering has to reach them together.
 */
#include "engine/render/SphericalHarmonics.h"

#include <cmath>

namespace engine {
namespace {

// The constants of the real spherical harmonics of bands 0 to 2.
constexpr float K0 = 0.282095f;   // 1 / (2 sqrt(pi))
constexpr float K1 = 0.488603f;   // sqrt(3 / (4 pi))
constexpr float K2 = 1.092548f;   // sqrt(15 / (4 pi))
constexpr float K20 = 0.315392f;  // sqrt(5 / (16 pi))
constexpr float K22 = 0.546274f;  // sqrt(15 / (16 pi))

// Turns the pair (a, b), the cosine and sine parts of one order, by an angle.
void Turn(float& a, float& b, float angle) {
    // A quarter turn takes (1, 0) to (0, 1), so light from +x moves to +z. Both results are
    // computed before either is stored, since both need the old a and b.
    const float c = std::cos(angle), s = std::sin(angle);
    const float ta = a * c - b * s;
    const float tb = a * s + b * c;
    a = ta;
    b = tb;
}

}  // namespace

float SphericalHarmonics::Basis(int k, Vector3 d) {
    switch (k) {
        case 0: return K0;
        case 1: return K1 * d.z;
        case 2: return K1 * d.y;
        case 3: return K1 * d.x;
        case 4: return K2 * d.x * d.z;
        case 5: return K2 * d.y * d.z;
        // Relies on a unit direction: straight up gives 2 * K20, the horizon gives -K20.
        case 6: return K20 * (3.0f * d.y * d.y - 1.0f);
        case 7: return K2 * d.x * d.y;
        case 8: return K22 * (d.x * d.x - d.z * d.z);
        default: return 0.0f;
    }
}

Color SphericalHarmonics::Evaluate(Vector3 direction) const {
    float rgb[3] = {0, 0, 0};
    for (int k = 0; k < COEFFICIENTS; ++k) {
        const float basis = Basis(k, direction);
        for (int c = 0; c < 3; ++c) rgb[c] += coefficients[c][k] * basis;
    }
    return {rgb[0], rgb[1], rgb[2], 1.0f};
}

void SphericalHarmonics::RotateAboutVertical(float angle) {
    for (auto& channel : coefficients) {
        Turn(channel[3], channel[1], angle);         // x, z
        Turn(channel[7], channel[5], angle);         // xy, zy
        // K2 is twice K22, so these two terms are K22 * (x^2 - z^2) and K22 * 2xz, the cosine and
        // sine of twice the azimuth at one scale. That is what lets Turn mix them directly.
        Turn(channel[8], channel[4], 2.0f * angle);  // x^2 - z^2, 2xz
    }
}

SphericalHarmonics SphericalHarmonics::Lerp(const SphericalHarmonics& a, const SphericalHarmonics& b, float t) {
    SphericalHarmonics out;
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < COEFFICIENTS; ++k) {
            out.coefficients[c][k] = a.coefficients[c][k] + (b.coefficients[c][k] - a.coefficients[c][k]) * t;
        }
    }
    return out;
}

SphericalHarmonics::PackedVectors SphericalHarmonics::Pack() const {
    PackedVectors packed{};
    for (int c = 0; c < 3; ++c) {
        const auto& k = coefficients[c];
        // The -1 in basis 6 does not depend on direction, so it joins the constant here; its 3y^2
        // part goes to the yy slot of the B vector.
        packed[A_RED + c] = {K1 * k[3], K1 * k[2], K1 * k[1], K0 * k[0] - K20 * k[6]};
        packed[B_RED + c] = {K2 * k[7], K2 * k[5], 3.0f * K20 * k[6], K2 * k[4]};
        packed[C][c] = K22 * k[8];
    }
    packed[C][3] = 1.0f;
    return packed;
}

Color SphericalHarmonics::EvaluatePacked(const PackedVectors& packed, Vector3 d) {
    // Must keep the component order Pack uses for the B vectors.
    const Vector4 quadratic = {d.x * d.y, d.y * d.z, d.y * d.y, d.z * d.x};
    const float cosine = d.x * d.x - d.z * d.z;
    float rgb[3];
    for (int c = 0; c < 3; ++c) {
        const Vector4& a = packed[A_RED + c];
        const Vector4& b = packed[B_RED + c];
        rgb[c] = a[0] * d.x + a[1] * d.y + a[2] * d.z + a[3] + b[0] * quadratic[0] + b[1] * quadratic[1] +
                 b[2] * quadratic[2] + b[3] * quadratic[3] + packed[C][c] * cosine;
    }
    return {rgb[0], rgb[1], rgb[2], 1.0f};
}

}  // namespace engine
