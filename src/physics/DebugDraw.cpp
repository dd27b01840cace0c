#include "physics/DebugDraw.h"

#include <algorithm>
#include <cmath>

#include "physics/Body.h"
#include "physics/Constants.h"
#include "physics/Matrix3x3.h"
#include "physics/Shape.h"
#include "physics/Utility.h"
#include "physics/World.h"

namespace physics {

namespace {

constexpr float PI = 3.14159265359f;
// A one-way line's blocking side is marked this far from the line.
constexpr float ONE_WAY_MARK_OFFSET = 0.1f;

// The arc of the given radius round centre from the direction `from`, turning counter-clockwise by `turn`.
void DrawArc(DebugDraw& sink, const Vector2& centre, float radius, const Vector2& from, float turn,
             const DebugColor& color) {
    const int pieces = std::max(1, static_cast<int>(std::ceil(turn / DebugDraw::ARC_STEP - Constants::EPSILON)));
    const float start = std::atan2(from.y, from.x);
    Vector2 last = centre + from * radius;
    for (int k = 1; k <= pieces; ++k) {
        const float angle = start + turn * static_cast<float>(k) / static_cast<float>(pieces);
        const Vector2 next = centre + Vector2(std::cos(angle), std::sin(angle)) * radius;
        sink.DrawLine(last, next, color);
        last = next;
    }
}

}  // namespace

void DebugDraw::DrawRoundedOutline(DebugDraw& sink, const Vector2* points, int n, float radius,
                                   const DebugColor& color) {
    if (points == nullptr || n < 1) return;
    if (!(radius > Constants::EPSILON)) {
        // Sharp corners: the polygon itself. A segment is drawn once, not there and back.
        if (n == 2) sink.DrawLine(points[0], points[1], color);
        if (n >= 3) {
            for (int i = 0; i < n; ++i) sink.DrawLine(points[i], points[(i + 1) % n], color);
        }
        return;
    }
    if (n == 1) {
        DrawArc(sink, points[0], radius, Vector2(1.0f, 0.0f), 2.0f * PI, color);
        return;
    }
    // Each edge pushed out along its outward normal, then the arc round its end point to the next edge's normal.
    // Two points make a capsule: the second edge runs back, and each arc turns half a circle.
    auto normalOf = [&](int i) {
        const Vector2 e = points[(i + 1) % n] - points[i];
        return Vector2(e.y, -e.x).Normalized();
    };
    Vector2 normal = normalOf(0);
    for (int i = 0; i < n; ++i) {
        const Vector2& p0 = points[i];
        const Vector2& p1 = points[(i + 1) % n];
        sink.DrawLine(p0 + normal * radius, p1 + normal * radius, color);
        const Vector2 nextNormal = normalOf((i + 1) % n);
        float turn = std::atan2(Cross(normal, nextNormal), Dot(normal, nextNormal));
        // A straight corner may come out a hair below zero, and a reversal (the capsule's ends) as minus half a
        // turn; neither is a turn the other way round, which a convex set never makes.
        if (turn < 0.0f) turn = turn < -0.5f * PI ? turn + 2.0f * PI : 0.0f;
        if (turn > Constants::EPSILON) DrawArc(sink, p1, radius, normal, turn, color);
        normal = nextNormal;
    }
}

void Body::DrawDebug(DebugDraw& sink) const {
    const int count = std::min(numShapes, static_cast<int>(shapes.size()));
    for (int i = 0; i < count; ++i) {
        const Shape* shape = shapes[i];
        const DebugColor color = !isEnabled || !shape->IsEnabled() ? DebugColor::Grey()
                                 : isStatic                        ? DebugColor::Blue()
                                                                   : DebugColor::Green();
        const Vector2* world = shape->GetTransformPoints();
        const int n = shape->GetNumPoints();
        DebugDraw::DrawRoundedOutline(sink, world, n, shape->GetRadius(), color);
        if (shape->IsOneWay() && n == 2) {
            // The side that stops what lands on it: left of the line's direction.
            const Vector2 d = (world[1] - world[0]).Normalized();
            const Vector2 offset = Vector2(-d.y, d.x) * ONE_WAY_MARK_OFFSET;
            sink.DrawLine(world[0] + offset, world[1] + offset, color * 0.5f);
        }
    }
}

void World::DrawDebug(DebugDraw& sink) const {
    for (auto* node = staticBodyList.GetFirst(); node; node = node->next) node->item->DrawDebug(sink);
    for (auto* node = dynamicBodyList.GetFirst(); node; node = node->next) node->item->DrawDebug(sink);
}

void Utility::DrawPolygon(DebugDraw& sink, const Vector2* points, int n, const DebugColor& color, float radius) {
    (void)color;
    (void)radius;
    for (int i = 0; i < n; ++i) sink.DrawLine(points[i], points[i + 1], DebugColor::Blue());
}

void Matrix3x3::DrawTrigon(DebugDraw& sink, const Vector2* trigon) {
    const DebugColor white = DebugColor::White();
    sink.DrawLine(trigon[0], trigon[1], white);
    sink.DrawLine(trigon[1], trigon[2], white);
    sink.DrawLine(trigon[2], trigon[0], white);
}

}  // namespace physics
