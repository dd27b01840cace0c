#pragma once

#include "physics/AABBTree.h"
#include "physics/Vector2.h"

namespace physics {

// An RGBA colour for debug lines, 0..1 a channel.
struct DebugColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr DebugColor Grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr DebugColor Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr DebugColor Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr DebugColor White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    // Every channel, alpha too: a darker and fainter line.
    constexpr DebugColor operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const DebugColor&) const = default;
};

// Where the physics engine's debug drawing goes: straight lines in world units. The engine stands alone, so the
// game hands it whatever draws lines on its platform (a window, a recorded frame, a test's list).
// Nothing in a step draws: the outlines cost nothing unless someone asks for them.
class DebugDraw {
public:
    virtual ~DebugDraw() = default;
    virtual void DrawLine(const Vector2& from, const Vector2& to, const DebugColor& color) = 0;

    // Arcs are cut into straight pieces of at most this angle (a full circle is 16 of them).
    static constexpr float ARC_STEP = 6.28318530718f / 16.0f;
    // The outline of a convex point set (counter-clockwise, at least n + 1 entries with the first repeated)
    // grown by radius: edges pushed out along their normals joined by arcs round each point. Without a
    // radius it is the polygon itself, a single segment for two points and nothing for one.
    static void DrawRoundedOutline(DebugDraw& sink, const Vector2* points, int n, float radius, const DebugColor& color);
};

// The box tree's nodes in use, each as four green lines round its box grown by a tenth of its height on every
// side, so nested boxes stand apart.
template <typename T>
void AABBTree<T>::DrawDebug(DebugDraw& sink) const {
    for (int i = 0; i < numNodes; ++i) {
        const Node& node = *nodes[i];
        const float grow = 0.1f * static_cast<float>(node.height);
        const Vector2 lo(node.aabb.min.x - grow, node.aabb.min.y - grow);
        const Vector2 hi(node.aabb.max.x + grow, node.aabb.max.y + grow);
        const DebugColor green = DebugColor::Green();
        sink.DrawLine(lo, Vector2(hi.x, lo.y), green);
        sink.DrawLine(Vector2(hi.x, lo.y), hi, green);
        sink.DrawLine(hi, Vector2(lo.x, hi.y), green);
        sink.DrawLine(Vector2(lo.x, hi.y), lo, green);
    }
}

}  // namespace physics
