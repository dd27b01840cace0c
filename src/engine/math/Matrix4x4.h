#pragma once

#include <array>

#include "engine/math/Vector3.h"

namespace engine {

// A column-major 4x4 transform: m[column * 4 + row]. Object transforms only ever rotate about z, but a
// rotated parent with a non-uniform scale shears its children, so the full matrix is kept.
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    // Translation * rotation about z (degrees) * scale.
    static Matrix4x4 TRS(Vector3 position, float rotationDegrees, Vector3 scale);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // The inverse; the identity when the matrix is singular (a zero scale), so callers never read NaNs.
    Matrix4x4 Inverse() const;
    Vector3 Translation() const { return {m[12], m[13], m[14]}; }
};

}  // namespace engine
