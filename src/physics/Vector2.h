#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace physics {

// Plain 2D single-precision vector. Every physics value stays in float so that
// results (and the game's tuning that depends on them) match on every device.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float LengthSquared() const { return x * x + y * y; }

    // A zero vector has no direction; it comes back as zero rather than NaN so that
    // exactly-touching contacts produce a harmless zero normal.
    Vector2 Normalized() const {
        float len = Length();
        if (len == 0.0f) return {0.0f, 0.0f};
        return {x / len, y / len};
    }
};

constexpr Vector2 operator*(float s, const Vector2& v) { return {v.x * s, v.y * s}; }
constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
// 2D cross product (z of the 3D one): positive when b lies to the left of a.
constexpr float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }
inline Vector2 Min(const Vector2& a, const Vector2& b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
inline Vector2 Max(const Vector2& a, const Vector2& b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }

// 1 / x when x is a positive power of two whose inverse is a normal float, else 0. For
// such x, y * (1 / x) and y / x are the same exact value rounded once: the same bits.
inline float ExactInverse(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const uint32_t exponent = bits >> 23;  // the sign bit makes negatives too large
    if ((bits & 0x7FFFFFu) != 0 || exponent < 1 || exponent > 253) return 0.0f;
    return 1.0f / x;
}

}  // namespace physics
