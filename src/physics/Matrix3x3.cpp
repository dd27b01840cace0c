/*
 * Does the arithmetic of the 3x3 matrix: building placements from position, angle and scale,
 * carrying points and boxes through them, and multiplying, comparing, hashing and printing.
 * Indexed access, and the matrix product through it, relies on one switch that fixes the
 * column-major order. SetR and SetRS write only the upper-left block, so the translation and the
 * bottom row must already be in place.
 */
#include "physics/Matrix3x3.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace physics {

Matrix3x3 Matrix3x3::identity() {
    Matrix3x3 m;
    m.m00 = m.m11 = m.m22 = 1.0f;
    return m;
}

// Scales first, then rotates, then translates: s.x multiplies the first column and s.y the second.
// A quarter turn with s = (2, 3) gives m10 = 2 and m01 = -3, up to rounding.
Matrix3x3 Matrix3x3::TRS(const Vector2& pos, float theta, const Vector2& s) {
    float c = std::cos(theta);
    float sn = std::sin(theta);
    Matrix3x3 m;
    m.m00 = s.x * c;
    m.m01 = -s.y * sn;
    m.m02 = pos.x;
    m.m10 = s.x * sn;
    m.m11 = s.y * c;
    m.m12 = pos.y;
    m.m22 = 1.0f;
    return m;
}

namespace {
float* Element(Matrix3x3& m, int index) {
    switch (index) {
        case 0: return &m.m00;
        case 1: return &m.m10;
        case 2: return &m.m20;
        case 3: return &m.m01;
        case 4: return &m.m11;
        case 5: return &m.m21;
        case 6: return &m.m02;
        case 7: return &m.m12;
        case 8: return &m.m22;
        default: throw std::out_of_range("Invalid matrix index!");
    }
}

int32_t Bits(float f) {
    int32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

bool SameOrBothNaN(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

// The cast lets both overloads share Element; the matrix is only read here.
float Matrix3x3::operator[](int index) const { return *Element(const_cast<Matrix3x3&>(*this), index); }
float& Matrix3x3::operator[](int index) { return *Element(*this, index); }

void Matrix3x3::SetR(float theta) {
    float c = std::cos(theta);
    float s = std::sin(theta);
    m00 = c;
    m01 = -s;
    m10 = s;
    m11 = c;
}

// Here s.x multiplies the first row and s.y the second, so a quarter turn with s = (2, 3) gives
// m01 = -2 and m10 = 3.
void Matrix3x3::SetRS(float theta, const Vector2& s) {
    float c = std::cos(theta);
    float sn = std::sin(theta);
    m00 = s.x * c;
    m01 = -s.x * sn;
    m10 = s.y * sn;
    m11 = s.y * c;
}

Vector2 Matrix3x3::MultiplyPoint(const Vector2& v) const {
    float w = 1.0f / (m20 * v.x + m21 * v.y + m22);
    return {(m00 * v.x + m01 * v.y + m02) * w, (m10 * v.x + m11 * v.y + m12) * w};
}

// Replaces the box by the upright box round its four moved corners: a quarter turn takes (0,
// 0)-(2, 1) to (-1, 0)-(0, 2). All corners are worked out before min and max are written, because
// both are input and output.
void Matrix3x3::TransformBound(Vector2& min, Vector2& max) const {
    // A body's placement is affine: its bottom row is 0 0 1, so the projective divide is by exactly one and the
    // corners come out the same without its four divisions. Every level object pays this after every step.
    if (m20 == 0.0f && m21 == 0.0f && m22 == 1.0f) {
        const auto affine = [this](float x, float y) {
            return Vector2{m00 * x + m01 * y + m02, m10 * x + m11 * y + m12};
        };
        const Vector2 a0 = affine(min.x, min.y);
        const Vector2 a1 = affine(max.x, min.y);
        const Vector2 a2 = affine(max.x, max.y);
        const Vector2 a3 = affine(min.x, max.y);
        min = Min(Min(a0, a1), Min(a2, a3));
        max = Max(Max(a0, a1), Max(a2, a3));
        return;
    }
    Vector2 c0 = MultiplyPoint({min.x, min.y});
    Vector2 c1 = MultiplyPoint({max.x, min.y});
    Vector2 c2 = MultiplyPoint({max.x, max.y});
    Vector2 c3 = MultiplyPoint({min.x, max.y});
    min = Min(Min(c0, c1), Min(c2, c3));
    max = Max(Max(c0, c1), Max(c2, c3));
}

Matrix3x3 Matrix3x3::operator*(const Matrix3x3& rhs) const {
    // The product is built apart from both operands, so a matrix can be multiplied by itself.
    Matrix3x3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) sum += (*this)(i, k) * rhs(k, j);
            r(i, j) = sum;
        }
    }
    return r;
}

Vector3 Matrix3x3::operator*(const Vector3& v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

bool Matrix3x3::operator==(const Matrix3x3& o) const {
    return m00 == o.m00 && m01 == o.m01 && m02 == o.m02 && m10 == o.m10 && m11 == o.m11 && m12 == o.m12 &&
           m20 == o.m20 && m21 == o.m21 && m22 == o.m22;
}

bool Matrix3x3::Equals(const Matrix3x3& o) const {
    return SameOrBothNaN(m00, o.m00) && SameOrBothNaN(m01, o.m01) && SameOrBothNaN(m02, o.m02) &&
           SameOrBothNaN(m10, o.m10) && SameOrBothNaN(m11, o.m11) && SameOrBothNaN(m12, o.m12) &&
           SameOrBothNaN(m20, o.m20) && SameOrBothNaN(m21, o.m21) && SameOrBothNaN(m22, o.m22);
}

int Matrix3x3::GetHashCode() const {
    // Shifting the unsigned pattern simply drops the high bits, whatever the sign.
    auto shl = [](int32_t v, int n) { return static_cast<int32_t>(static_cast<uint32_t>(v) << n); };
    return Bits(m00) ^ shl(Bits(m01), 2) ^ (Bits(m02) >> 2) ^ (Bits(m10) >> 2) ^ (Bits(m11) >> 2) ^
           (Bits(m12) >> 2) ^ (Bits(m20) >> 2) ^ (Bits(m21) >> 2) ^ (Bits(m22) >> 1);
}

std::string Matrix3x3::ToString() const {
    char buffer[256];
    // Rows end in a newline except the last; snprintf keeps the text to at most 255 characters.
    std::snprintf(buffer, sizeof buffer, "%.5f\t%.5f\t%.5f\n%.5f\t%.5f\t%.5f\n%.5f\t%.5f\t%.5f", m00, m01, m02, m10,
                  m11, m12, m20, m21, m22);
    return buffer;
}

}  // namespace physics
