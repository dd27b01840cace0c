/*
 * Passes each 2D segment that the physics code outlines to the engine's line drawing at depth
 * zero, through one shared instance.
 */
#include "core/PhysicsDebugLines.h"

#include "engine/render/DebugLines.h"

PhysicsDebugLines& PhysicsDebugLines::Instance() {
    static PhysicsDebugLines lines;
    return lines;
}

void PhysicsDebugLines::DrawLine(const physics::Vector2& from, const physics::Vector2& to,
                                 const physics::DebugColor& color) {
    engine::DebugLines::Draw({from.x, from.y, 0.0f}, {to.x, to.y, 0.0f}, {color.r, color.g, color.b, color.a});
}
