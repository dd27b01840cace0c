/*
 * Puts one static box and one marker into a built game, then reads the frame's draw commands to
 * check the debug lines drawn for them. The same scene is checked with the switch off, on, paused
 * and off again, so only the switch decides whether lines appear.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CoreFixture.h"
#include "core/Game.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/RenderPipeline.h"
#include "physics/Shape.h"
#include "support/GameSession.h"

namespace gromble::test {
namespace {

class GameDebugDrawTest : public CoreFixture {
protected:
    // Looks up the pipeline's current frame on each call, so call it again after running frames.
    static std::vector<const engine::DrawCommand*> Lines() {
        return engine::RenderPipeline::Instance().Frame().ByObject(engine::DebugLines::OBJECT_NAME);
    }
};

TEST_F(GameDebugDrawTest, OutlinesAndMarkersShowOnlyWhileTheDeveloperAsksForThem) {
    GameSession session(harness);
    Game* game = session.Build();
    ASSERT_NE(game, nullptr);
    // A static box the size of a crate, and a tutorial marker, in view of the camera.
    physics::World& world = GameTestPeer::World(*game);
    physics::Body* crate = world.GetBody();
    crate->Setup();
    crate->SetStatic(true);
    crate->Init({2.0f, 3.0f});
    physics::Shape* shape = world.GetShape();
    shape->SetupBox({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.0f);
    crate->AddShape(shape);
    world.AddBody(crate);
    game->AddMarker("Cage", {-3.0f, 4.0f});

    harness.RunFrames(1);
    EXPECT_TRUE(Lines().empty()) << "off by default: no cost and no lines";

    engine::DebugLines::SetOn(true);
    harness.RunFrames(1);
    const std::vector<const engine::DrawCommand*> lines = Lines();
    // Fatal on a mismatch, since the checks below index up to 4.
    ASSERT_EQ(lines.size(), 5u) << "the crate's four edges and the marker's diagonal";
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const engine::CameraView view = camera->View();
    // Centre (2, 3) plus the box's low corner (-0.5, -0.5) gives (1.5, 2.5); the body's edges
    // precede the marker.
    EXPECT_EQ(lines[0]->points[0], view.ToPixels({1.5f, 2.5f, 0.0f}));
    EXPECT_EQ(lines[0]->color, (engine::Color{0, 0, 1, 1})) << "a static body is blue";
    // The diagonal reaches one unit either way from (-3, 4).
    EXPECT_EQ(lines[4]->points[0], view.ToPixels({-4.0f, 3.0f, 0.0f}));
    EXPECT_EQ(lines[4]->points[1], view.ToPixels({-2.0f, 5.0f, 0.0f}));
    EXPECT_EQ(lines[4]->color, engine::Color::White());

    // Paused, the picture keeps its outlines.
    game->Pause();
    // The first frame applies the pause; the second runs wholly paused.
    harness.RunFrames(2);
    EXPECT_EQ(Lines().size(), 5u);
    game->Unpause();

    engine::DebugLines::SetOn(false);
    harness.RunFrames(1);
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace gromble::test
