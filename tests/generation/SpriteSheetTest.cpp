#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "generation/SpriteCaptureRenderer.h"
#include "generation/SpriteMaker.h"
#include "support/CapturedLog.h"
#include "support/HeadlessHarness.h"

namespace {

using engine::Color;

// A camera rendering an 8x8 texture filled by one coloured box, captured into a 20x16 sheet: two columns
// (20 / 8, the remainder unused) by two rows.
class SpriteCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* boxObject = engine::SceneObject::Create("Box");
        box = boxObject->AddComponent<engine::SpriteRenderer>();
        box->shapeMin = {-2, -2};
        box->shapeMax = {2, 2};
        box->color = {1, 0, 0, 1};

        engine::SceneObject* cameraObject = engine::SceneObject::Create("Capture");
        cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 1.0f;
        camera->backgroundColor = Color::Clear();
        camera->SetTargetTexture(std::make_shared<engine::RenderTexture>(8, 8));
        capture = cameraObject->AddComponent<SpriteCaptureRenderer>();
        capture->textureWidth = 20;
        capture->textureHeight = 16;
        harness.RunFrames(1);
    }

    Color At(int x, int y) const { return capture->image->GetPixel(x, y); }

    gromble::test::HeadlessHarness harness;
    engine::SpriteRenderer* box = nullptr;
    SpriteCaptureRenderer* capture = nullptr;
};

TEST_F(SpriteCaptureTest, FramesFillTheirCellsFromTheTopLeftAndAFramePastTheGridIsLeftOut) {
    ASSERT_NE(capture->image, nullptr);
    EXPECT_EQ(capture->frameWidth, 8);
    EXPECT_EQ(capture->numCols, 2);
    EXPECT_EQ(capture->numRows, 2);
    EXPECT_EQ(At(3, 3), Color::Clear());

    capture->Grab(0);
    harness.RunFrames(1);
    box->color = {0, 1, 0, 1};
    capture->Grab(3);
    harness.RunFrames(1);

    EXPECT_EQ(At(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(At(7, 7), (Color{1, 0, 0, 1}));
    EXPECT_EQ(At(12, 12), (Color{0, 1, 0, 1}));  // column 1 of row 1, the lower row
    EXPECT_EQ(At(12, 3), Color::Clear());        // frame 1 was never grabbed
    EXPECT_EQ(At(3, 12), Color::Clear());
    EXPECT_EQ(At(18, 3), Color::Clear());        // the strip no whole cell fits in

    gromble::test::CapturedLog log;
    const std::uint32_t version = capture->image->Version();
    box->color = {0, 0, 1, 1};
    capture->Grab(4);
    harness.RunFrames(1);
    EXPECT_EQ(capture->image->Version(), version);
    EXPECT_TRUE(log.HasLineWith({"frame 4 is outside the sheet's 2x2 grid"}));
}

TEST_F(SpriteCaptureTest, AGrabWaitsForTheCamerasNextPicture) {
    box->color = {0, 0, 1, 1};
    capture->Grab(1);
    EXPECT_EQ(At(10, 2), Color::Clear());
    harness.RunFrames(1);
    EXPECT_EQ(At(10, 2), (Color{0, 0, 1, 1}));
}

TEST(SpriteMakerTest, SamplesSpreadFromTheStartFrameToTheLastInFloats) {
    const auto clip = engine::AnimationClip::Empty("Run", 1.0f, true);  // 30 frames a second, 30 frames
    struct Case {
        int numFrames;
        bool endCap;
        int start, end, k;
        float seconds;
    };
    const Case cases[] = {
        {8, true, 0, -1, 7, 1.0f},           // the end cap lands on the clip's last frame
        {8, true, 0, -1, 1, 1.0f / 7.0f},
        {4, false, 0, -1, 3, 0.75f},         // whole-number division would put this on frame 0
        {4, true, 6, 15, 3, 0.5f},           // between the given start and end frames
        {1, true, 6, -1, 0, 0.2f},           // one frame is the start frame, not a division by zero
        {1, false, 6, -1, 0, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.numFrames << " frames, end cap " << c.endCap << ", k " << c.k);
        SpriteMaker maker;
        maker.numFrames = c.numFrames;
        maker.hasEndCap = c.endCap;
        maker.startFrame = c.start;
        maker.endFrame = c.end;
        EXPECT_NEAR(maker.SampleTime(*clip, c.k), c.seconds, 1e-6f);
    }
}

}  // namespace
