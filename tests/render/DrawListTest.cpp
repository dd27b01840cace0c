/*
 * Runs frames of a small fixture scene without a window and checks the list of draw commands the
 * render pipeline records for them. A test builds a FixtureScene, changes objects, cameras or
 * materials, calls RunFrames so that the pipeline makes a new list, then looks commands up by
 * object name. Positions are compared in pixels of a 1280 x 720 screen, and drawing order by a
 * command's index, where a higher index is drawn later and so on top. The pipeline and the sorting
 * layers are process-wide state, so they are reset around the tests, and changes to the scene show
 * only after another RunFrames.
 */
#include <gtest/gtest.h>

#include "FixtureScene.h"
#include "support/HeadlessHarness.h"
#include "engine/scene/Layers.h"
#include "engine/render/DebugLines.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"

namespace gromble::test {
namespace {

using namespace engine;

// The harness is built before SetUp and destroyed after TearDown, so both resets run while it
// exists. Each test's FixtureScene is a local and is already gone when TearDown runs.
class DrawListTest : public ::testing::Test {
protected:
    // The sorting layers need the reset because one test redefines them, and the tests after it
    // would otherwise sort by its three layers.
    void SetUp() override {
        RenderPipeline::ResetForTests();
        SortingLayers::ResetForTests();
    }
    void TearDown() override { RenderPipeline::ResetForTests(); }

    // Fetched anew after each RunFrames. The tests use command pointers taken from it only until
    // the next frame, and copy what must last longer.
    const DrawList& Frame() { return RenderPipeline::Instance().Frame(); }
    // The first command of an object drawn on the screen (captures into textures are skipped).
    int IndexOf(const char* object) {
        // An object can have several commands in one list, for instance one in a capture and one
        // on the screen. Target 0 is the screen, and -1 means the object was not drawn there.
        for (const DrawCommand* command : Frame().ByObject(object)) {
            if (command->target == 0) return Frame().IndexOf(command);
        }
        return -1;
    }

    HeadlessHarness harness;
};

TEST_F(DrawListTest, FixtureSceneMapsWorldUnitsToScreenPixels) {
    FixtureScene scene;
    harness.RunFrames(1);

    // 720 pixels show 10 units: 72 a unit, the origin at (640, 360), y down.
    const DrawCommand* red = Frame().FirstByObject("RedBox");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->camera, "MainCamera");
    const DrawRect box = red->Bounds();
    // The left edge is 5 units left of the origin and the top 3 above it: 640 - 360 = 280 and 360
    // - 216 = 144. At 144 pixels a side the box is 2 units wide, centred on world (-4, 2).
    EXPECT_FLOAT_EQ(box.x, 640 - 5 * 72);
    EXPECT_FLOAT_EQ(box.y, 360 - 3 * 72);
    EXPECT_FLOAT_EQ(box.width, 144);
    EXPECT_FLOAT_EQ(box.height, 144);
    ASSERT_TRUE(red->texture);
    EXPECT_EQ(red->texture->GetPixel(10, 10), (Color{1, 0, 0, 1}));

    const DrawCommand* rope = Frame().FirstByObject("Rope");
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->kind, DrawCommand::Kind::LINE);
    ASSERT_EQ(rope->points.size(), 2u);
    // World (-6, -4) lands at (208, 648): below the origin is a larger y here.
    EXPECT_NEAR(rope->points[0].x, 640 - 6 * 72, 1e-3f);
    EXPECT_NEAR(rope->points[0].y, 360 + 4 * 72, 1e-3f);
    // Line widths are scaled like positions: 0.2 units become 14.4 pixels.
    EXPECT_FLOAT_EQ(rope->startWidth, 0.2f * 72);

    const DrawCommand* label = Frame().FirstByObject("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->kind, DrawCommand::Kind::TEXT);
    EXPECT_EQ(label->text, "GROMBLE");
    EXPECT_NEAR(label->Center().x, 640, 1.0f);
    EXPECT_NEAR(label->Center().y, 360 - 3 * 72, 1.0f);
    EXPECT_GT(label->Bounds().width, 72);

    // Each spark is a command of its own under the one object name.
    EXPECT_EQ(Frame().ByObject("Sparks").size(), 12u);
    EXPECT_EQ(Frame().FirstByObject("Ball")->shape, DrawCommand::Shape::ELLIPSE);
}

TEST_F(DrawListTest, CamerasClearThenDrawInDepthOrderAndCullByLayer) {
    FixtureScene scene;
    harness.RunFrames(1);

    const auto& commands = Frame().Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front().kind, DrawCommand::Kind::CLEAR);
    EXPECT_EQ(commands.front().color, (Color{0, 0, 0, 1}));
    // The UI camera clears nothing and draws after every command of the main camera.
    const int badge = IndexOf("Badge");
    ASSERT_GE(badge, 0);
    EXPECT_EQ(commands[badge].camera, "UICamera");
    // Camera order outranks everything else in the list, so no main camera command may follow the
    // first one of the UI camera.
    for (int i = 0; i < badge; ++i) EXPECT_EQ(commands[i].camera, "MainCamera");
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::CLEAR; }),
              1);
    // The box is in the scene, but its layer is missing from the main camera's mask.
    EXPECT_EQ(Frame().FirstByObject("HiddenBox"), nullptr);

    // Adding the layer to the mask brings the object back.
    scene.mainCamera->cullingMask |= Layers::Mask(Layers::NameToLayer("Jungle"));
    harness.RunFrames(1);
    EXPECT_NE(Frame().FirstByObject("HiddenBox"), nullptr);
    // A disabled camera draws nothing at all.
    scene.uiCamera->SetEnabled(false);
    harness.RunFrames(1);
    EXPECT_EQ(Frame().FirstByObject("Badge"), nullptr);
}

TEST_F(DrawListTest, SortsBySortingLayerThenOrderThenDepth) {
    FixtureScene scene;
    harness.RunFrames(1);
    // Order 1 draws over order 0; within order 1 the farther box (greater z) goes first.
    EXPECT_LT(IndexOf("RedBox"), IndexOf("FarBox"));
    EXPECT_LT(IndexOf("FarBox"), IndexOf("GreenBox"));
    // Pixel (388, 216), world (-3.5, 2), lies inside the red box, which spans 280 to 424 across
    // and 144 to 288 down, and under the green one too.
    const DrawPoint overlap{640 - 3.5f * 72, 360 - 2 * 72};
    EXPECT_EQ(Frame().TopmostAt(overlap)->object, "GreenBox");

    // A later sorting layer beats any order in an earlier one.
    SortingLayers::Define({"Background", "Default", "Front"});
    // The far box keeps its layer and serves as the middle mark: green must drop below it despite
    // order 100, and red must rise above it.
    scene.red->SetSortingLayerName("Front");
    scene.green->SetSortingLayerName("Background");
    scene.green->SetSortingOrder(100);
    harness.RunFrames(1);
    EXPECT_LT(IndexOf("GreenBox"), IndexOf("FarBox"));
    EXPECT_LT(IndexOf("FarBox"), IndexOf("RedBox"));
    EXPECT_EQ(Frame().TopmostAt(overlap)->object, "RedBox");
}

TEST_F(DrawListTest, CommandsCarryTheMaterialAsItWasWhenDrawn) {
    FixtureScene scene;
    Material& material = scene.ball->GetMaterial();
    material.SetShader("RadialFill");
    material.SetFloat("_FillAmount", 0.25f);
    material.SetVector("_DisplayInfo", {8.9f, 5, 1, 2});
    harness.RunFrames(1);
    const DrawCommand* first = Frame().FirstByObject("Ball");
    ASSERT_TRUE(first->material);
    // Copied by value, so it still holds 0.25 after the change below and after the next frame has
    // replaced the list.
    const Material recorded = *first->material;
    material.SetFloat("_FillAmount", 0.75f);
    EXPECT_EQ(recorded.GetEffect(), Material::Effect::RADIAL_FILL);
    EXPECT_FLOAT_EQ(recorded.GetFloat("_FillAmount"), 0.25f);
    EXPECT_EQ(recorded.GetVector("_DisplayInfo"), (Vector4{8.9f, 5, 1, 2}));
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(Frame().FirstByObject("Ball")->material->GetFloat("_FillAmount"), 0.75f);
    // Renderers sharing a material see each other's changes; an own copy does not.
    auto shared = std::make_shared<Material>("Grey");
    scene.red->SetSharedMaterial(shared);
    scene.green->SetSharedMaterial(shared);
    shared->SetFloat("_GreyAmount", 0.5f);
    // GetMaterial gives the green box its own copy of the shared material, so 1.0 stays with it
    // while the red box keeps 0.5. The copy keeps the shader, hence the GREY effect below.
    scene.green->GetMaterial().SetFloat("_GreyAmount", 1.0f);
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(Frame().FirstByObject("RedBox")->material->GetFloat("_GreyAmount"), 0.5f);
    EXPECT_FLOAT_EQ(Frame().FirstByObject("GreenBox")->material->GetFloat("_GreyAmount"), 1.0f);
    EXPECT_EQ(Frame().FirstByObject("GreenBox")->material->GetEffect(), Material::Effect::GREY);
}

// No frame is run here: the conversions work from the camera's current transform.
TEST_F(DrawListTest, ScreenAndWorldPointsRoundTrip) {
    FixtureScene scene;
    scene.mainCamera->Owner().GetTransform().SetLocalPosition({10, 4, -10});
    const Camera& camera = *scene.mainCamera;
    // Screen points count from the bottom-left corner.
    EXPECT_EQ(camera.WorldToScreenPoint({10, 4, 0}), (Vector3{640, 360, 10}));
    // The view reaches 5 units up and down and 5 * 16 / 9 = 8.89 to each side, so its bottom-left
    // corner is world (1.11, -1).
    const Vector3 corner = camera.WorldToScreenPoint({10 - 5 * 16.0f / 9.0f, 4 - 5, 0});
    EXPECT_NEAR(corner.x, 0, 1e-3f);
    EXPECT_NEAR(corner.y, 0, 1e-3f);
    // The third value is the distance from the camera. With the camera at z -10, a distance of 10
    // comes back to z 0.
    const Vector3 world = camera.ScreenToWorldPoint({1280, 720, 10});
    EXPECT_NEAR(world.x, 10 + 5 * 16.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(world.y, 9, 1e-4f);
    EXPECT_NEAR(world.z, 0, 1e-4f);
}

TEST_F(DrawListTest, RenderTextureTargetsAndPassesAfterTheirCamera) {
    FixtureScene scene;
    // A capture asked for in the middle of the frame comes first in the next list, into its own target.
    auto capture = RenderPipeline::Instance().CaptureScreen(640, 360);
    ASSERT_TRUE(capture);
    EXPECT_EQ(RenderTexture::TemporaryCountForTests(), 1);
    // A pass after the main camera sits between its drawing and the UI camera's.
    struct Blitter : Behaviour {
        std::shared_ptr<RenderTexture> texture;
        Camera* camera = nullptr;
        Material material{"EnvTransition"};
        // Blit takes the material by pointer, so the component owns it and it lives as long as the
        // blitter does.
        void OnPostRender() override { RenderPipeline::Instance().Blit(texture, &material, camera); }
    };
    auto* blitter = scene.mainCamera->Owner().AddComponent<Blitter>();
    blitter->texture = capture;
    blitter->camera = scene.mainCamera;
    blitter->material.SetFloat("_NormalizedTime", 0.5f);
    harness.RunFrames(1);

    const DrawCommand* captured = nullptr;
    for (const DrawCommand& command : Frame().Commands()) {
        // The red box is drawn twice in this frame, so the target tells the capture's command from
        // the screen's.
        if (command.target == capture->Id() && command.object == "RedBox") captured = &command;
    }
    ASSERT_NE(captured, nullptr);
    EXPECT_LT(Frame().IndexOf(captured), IndexOf("GreenBox"));
    // Half the screen's size: half the pixels a unit.
    EXPECT_FLOAT_EQ(captured->Bounds().width, 72);
    EXPECT_NE(Frame().FindTarget(capture->Id()), nullptr);

    const int blit = IndexOf("Blit");
    ASSERT_GE(blit, 0);
    EXPECT_EQ(Frame().Commands()[blit].texture, capture);
    EXPECT_FLOAT_EQ(Frame().Commands()[blit].material->GetFloat("_NormalizedTime"), 0.5f);
    EXPECT_GT(blit, IndexOf("GreenBox"));
    EXPECT_LT(blit, IndexOf("Badge"));
    // The pass covers the whole screen, although its texture is only 640 x 360.
    EXPECT_EQ(Frame().Commands()[blit].Bounds(), (DrawRect{0, 0, 1280, 720}));

    // A camera with a target texture draws only into it.
    auto target = std::make_shared<RenderTexture>(320, 180);
    scene.uiCamera->SetTargetTexture(target);
    harness.RunFrames(1);
    EXPECT_EQ(Frame().FirstByObject("Badge")->target, target->Id());
    RenderTexture::ReleaseTemporary(capture);
    // Releasing the same texture a second time changes nothing: the count stays at 0.
    RenderTexture::ReleaseTemporary(capture);
    EXPECT_EQ(RenderTexture::TemporaryCountForTests(), 0);
}

TEST_F(DrawListTest, InactiveObjectsAndDisabledRenderersDrawNothing) {
    FixtureScene scene;
    // An inactive object and a disabled renderer are separate switches, and either one alone keeps
    // the object out of the list.
    scene.red->Owner().SetActive(false);
    scene.green->SetEnabled(false);
    // Off-screen objects are left out of the list.
    scene.far->Owner().GetTransform().SetLocalPosition({100, 0, 0});
    harness.RunFrames(1);
    EXPECT_EQ(Frame().FirstByObject("RedBox"), nullptr);
    EXPECT_EQ(Frame().FirstByObject("GreenBox"), nullptr);
    EXPECT_EQ(Frame().FirstByObject("FarBox"), nullptr);
    // The ball was left alone, which shows that the frame was drawn and the others are missing for
    // their own reasons.
    EXPECT_NE(Frame().FirstByObject("Ball"), nullptr);
}

TEST_F(DrawListTest, DebugLinesShowOnceOverEveryCameraThroughTheMainOne) {
    FixtureScene scene;
    const Color orange{1.0f, 0.5f, 0.0f, 0.5f};
    DebugLines::Draw({-5, 1}, {5, 1}, orange);
    DebugLines::Draw({100, 100}, {101, 100}, orange);  // nowhere near the view
    harness.RunFrames(1);
    const std::vector<const DrawCommand*> lines = Frame().ByObject(DebugLines::OBJECT_NAME);
    // Two cameras draw this frame, yet the visible line gives one command and the distant one
    // none.
    ASSERT_EQ(lines.size(), 1u);
    const DrawCommand& line = *lines[0];
    EXPECT_EQ(line.kind, DrawCommand::Kind::LINE);
    EXPECT_EQ(line.camera, "MainCamera");
    ASSERT_EQ(line.points.size(), 2u);
    // From (280, 288) to (920, 288): 5 units to either side of the centre and one above it.
    EXPECT_NEAR(line.points[0].x, 640 - 5 * 72, 1e-3f);
    EXPECT_NEAR(line.points[0].y, 360 - 72, 1e-3f);
    EXPECT_NEAR(line.points[1].x, 640 + 5 * 72, 1e-3f);
    EXPECT_NEAR(line.points[1].y, 360 - 72, 1e-3f);
    EXPECT_EQ(line.color, orange);
    EXPECT_EQ(line.endColor, orange);
    // The width is given in pixels and does not scale with the view, unlike the rope's.
    EXPECT_FLOAT_EQ(line.startWidth, DebugLines::WIDTH_PIXELS);
    EXPECT_GT(Frame().IndexOf(&line), IndexOf("Badge")) << "over what the later camera drew too";

    harness.RunFrames(1);
    EXPECT_TRUE(Frame().ByObject(DebugLines::OBJECT_NAME).empty()) << "a line shows in one picture";

    // With no camera to show them they are dropped, not kept for later.
    scene.mainCamera->Owner().SetActive(false);
    scene.uiCamera->Owner().SetActive(false);
    DebugLines::Draw({0, 0}, {1, 1}, orange);
    harness.RunFrames(1);
    // The frame empties the queue even when no camera could draw from it.
    EXPECT_EQ(DebugLines::PendingCount(), 0u);
    scene.mainCamera->Owner().SetActive(true);
    // The line from (0, 0) to (1, 1) is well inside the main camera's view, so it would appear now
    // if it had been kept.
    harness.RunFrames(1);
    EXPECT_TRUE(Frame().ByObject(DebugLines::OBJECT_NAME).empty());
}

}  // namespace
}  // namespace gromble::test
