#pragma once

#include <string>

#include "physics/Vector2.h"

namespace physics {

class DebugDraw;

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// 3x3 float matrix mapping local points (x, y, 1) into the world: m02/m12 hold the
// translation, the upper-left block rotation and scale. Element mRC is row R, column C.
struct Matrix3x3 {
    float m00 = 0.0f, m01 = 0.0f, m02 = 0.0f;
    float m10 = 0.0f, m11 = 0.0f, m12 = 0.0f;
    float m20 = 0.0f, m21 = 0.0f, m22 = 0.0f;

    static Matrix3x3 identity();
    static Matrix3x3 zero() { return Matrix3x3(); }
    static Matrix3x3 TRS(const Vector2& pos, float theta, const Vector2& s);

    // Column-major single index (0 m00, 1 m10, 2 m20, 3 m01 ...); an index outside
    // 0..8 throws std::out_of_range("Invalid matrix index!").
    float operator[](int index) const;
    float& operator[](int index);
    float operator()(int row, int column) const { return (*this)[row + column * 3]; }
    float& operator()(int row, int column) { return (*this)[row + column * 3]; }

    void SetTRS(const Vector2& pos, float theta, const Vector2& s) { *this = TRS(pos, theta, s); }
    void SetT(const Vector2& pos) { m02 = pos.x; m12 = pos.y; }
    void SetR(float theta);
    void SetS(const Vector2& s) { m00 = s.x; m11 = s.y; }
    // Scales rows (diag(s) * R), unlike TRS which scales columns; bodies rely on this.
    void SetRS(float theta, const Vector2& s);

    Vector2 MultiplyPoint2x3(const Vector2& v) const { return {m00 * v.x + m01 * v.y + m02, m10 * v.x + m11 * v.y + m12}; }
    Vector2 MultiplyPoint(const Vector2& v) const;
    Vector2 MultiplyVector(const Vector2& v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y}; }
    void TransformBound(Vector2& min, Vector2& max) const;

    Matrix3x3 operator*(const Matrix3x3& rhs) const;
    Vector3 operator*(const Vector3& v) const;
    bool operator==(const Matrix3x3& o) const;
    bool operator!=(const Matrix3x3& o) const { return !(*this == o); }
    // Element-wise equality in which NaN equals NaN (unlike ==).
    bool Equals(const Matrix3x3& o) const;
    int GetHashCode() const;
    std::string ToString() const;
    // The closed triangle through the first three points, as three lines: 0 to 1, 1 to 2, 2 to 0.
    static void DrawTrigon(DebugDraw& sink, const Vector2* trigon);
};

}  // namespace physics

// Game code places objects with this matrix outside the physics namespace too.
using physics::Matrix3x3;
