#pragma once

// Independent reference geometry for the oracle tests: written the slow, obvious
// way so that it shares no code or shortcut with the engine's kernel.

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "physics/Vector2.h"

namespace oracle {

using physics::Vector2;

inline double CrossD(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Andrew's monotone chain, counter-clockwise, collinear points dropped.
inline std::vector<Vector2> ConvexHull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(), [](const Vector2& a, const Vector2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vector2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && CrossD(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && CrossD(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

inline double PointSegmentDistance(const Vector2& p, const Vector2& a, const Vector2& b) {
    double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
    double px = double(p.x) - a.x, py = double(p.y) - a.y;
    double ee = ex * ex + ey * ey;
    double t = ee > 0 ? std::clamp((px * ex + py * ey) / ee, 0.0, 1.0) : 0.0;
    double dx = px - ex * t, dy = py - ey * t;
    return std::sqrt(dx * dx + dy * dy);
}

// Strictly inside or on the boundary of a counter-clockwise convex polygon.
inline bool InsideConvex(const std::vector<Vector2>& poly, const Vector2& p, double tol) {
    if (poly.size() < 3) return false;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[(i + 1) % poly.size()];
        double len = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        if (CrossD(a, b, p) / len < -tol) return false;
    }
    return true;
}

// Distance between two convex point sets (0 when they overlap), by brute force over
// every vertex-edge pair.
inline double SetDistance(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    std::vector<Vector2> diff;
    for (const auto& p : a)
        for (const auto& q : b) diff.push_back(p - q);
    std::vector<Vector2> hull = ConvexHull(diff);
    if (InsideConvex(hull, Vector2(0, 0), 0.0)) return 0.0;
    double best = std::numeric_limits<double>::max();
    auto edges = [&](const std::vector<Vector2>& s, auto&& fn) {
        size_t count = s.size() <= 2 ? 1 : s.size();
        for (size_t i = 0; i < count; ++i) fn(s[i], s[(i + 1) % s.size()]);
    };
    for (const auto& p : a) edges(b, [&](const Vector2& u, const Vector2& v) { best = std::min(best, PointSegmentDistance(p, u, v)); });
    for (const auto& q : b) edges(a, [&](const Vector2& u, const Vector2& v) { best = std::min(best, PointSegmentDistance(q, u, v)); });
    return best;
}

// A random convex counter-clockwise set of n points on a jittered ellipse.
inline std::vector<Vector2> RandomConvex(std::mt19937& rng, int n, const Vector2& centre, float size) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    if (n == 1) return {centre};
    float rx = size * (0.3f + unit(rng));
    float ry = size * (0.3f + unit(rng));
    float turn = unit(rng) * 6.2831853f;
    std::vector<float> angles;
    if (n == 2) {
        angles = {turn, turn + 3.14159265f};
    } else {
        // Evenly spaced with jitter so that no two points get close.
        for (int i = 0; i < n; ++i) angles.push_back(turn + (i + 0.4f * unit(rng)) * 6.2831853f / n);
    }
    std::vector<Vector2> pts;
    for (float a : angles) pts.push_back(centre + Vector2(rx * std::cos(a), ry * std::sin(a)));
    return pts;
}

inline std::vector<Vector2> Closed(std::vector<Vector2> pts) {
    pts.push_back(pts[0]);
    return pts;
}

}  // namespace oracle
