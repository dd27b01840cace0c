#pragma once

#include "physics/DebugDraw.h"

// The physics engine's debug drawing on the engine's debug lines: what it outlines shows in the next picture, in
// the window and in a headless frame's draw list alike.
class PhysicsDebugLines final : public physics::DebugDraw {
public:
    static PhysicsDebugLines& Instance();
    void DrawLine(const physics::Vector2& from, const physics::Vector2& to, const physics::DebugColor& color) override;
};
