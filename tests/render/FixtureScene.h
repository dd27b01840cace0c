#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace gromble::test {

// A small scene through two cameras: a main camera (ortho size 5 at the origin, so 72 pixels a unit on a
// 1280x720 screen) that draws every layer but "Jungle", and a UI camera above it that draws only "UI".
//   RedBox     textured 2x2 sprite, pure red, at (-4, 2), order 0
//   GreenBox   solid green 2x2 rectangle at (-3, 2), order 1: overlaps RedBox and draws over it
//   FarBox     solid blue rectangle at (-3.5, 2.5) on order 1 but behind GreenBox in depth (z = 5)
//   HiddenBox  on layer "Jungle": culled by the main camera
//   Ball       solid yellow circle at (3, -2) with a material carrying a float and a colour
//   Rope       white line from (-6, -4) to (6, -4), 0.2 units wide
//   Label      the text "GROMBLE" at (0, 3), white, a unit high
//   Sparks     a particle burst of 12 at (4, 2)
//   Badge      a magenta square on layer "UI", seen only by the UI camera
struct FixtureScene {
    FixtureScene();

    engine::Camera* mainCamera = nullptr;
    engine::Camera* uiCamera = nullptr;
    engine::SpriteRenderer* red = nullptr;
    engine::SpriteRenderer* green = nullptr;
    engine::SpriteRenderer* far = nullptr;
    engine::SpriteRenderer* hidden = nullptr;
    engine::SpriteRenderer* ball = nullptr;
    engine::SpriteRenderer* badge = nullptr;
    engine::LineRenderer* rope = nullptr;
    engine::TextRenderer* label = nullptr;
    engine::ParticleSystem* sparks = nullptr;
};

}  // namespace gromble::test
