/*
 * Supplies component-wise arithmetic and lengths for pairs of floats. Operators return new values,
 * while the compound forms change the object and return it for chaining.
 */
#pragma once

#include <cmath>

namespace engine {

// A 2D point or direction in world units (or pixels, for touches and screen positions).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares the components exactly, with no tolerance, so results of different calculations may
    // differ by rounding.
    constexpr bool operator==(const Vector2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared: to test for a distance within 5,
    // compare with 25.
    constexpr float SqrLength() const { return x * x + y * y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // Zero for perpendicular vectors, negative when they point more than 90 degrees apart.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
};

// Lets the factor stand on the left; the member operator covers only the vector-first order.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace engine
