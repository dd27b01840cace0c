/*
 * Checks that a recorded frame is a snapshot, while new frames follow the live scene. A test
 * changes a material, text or name, runs a frame through the harness and looks the object up by
 * name in the pipeline's current draw list. Older lists are kept as copies and read again after
 * later frames. The pipeline and the sorting layers are shared between tests, so they are reset
 * before each one.
 */
#include <gtest/gtest.h>

#include "FixtureScene.h"
#include "support/HeadlessHarness.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"

namespace gromble::test {
namespace {

using namespace engine;

// Frames share what they draw (names, materials, texts) until it changes; a frame kept by a test or a backend
// must still show what was drawn then.
class RecordedFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderPipeline::ResetForTests();
        SortingLayers::ResetForTests();
    }
    void TearDown() override { RenderPipeline::ResetForTests(); }

    // Gives a reference to the pipeline's current list; a test that wants to keep a frame must
    // copy it.
    const DrawList& Frame() { return RenderPipeline::Instance().Frame(); }

    HeadlessHarness harness;
};

TEST_F(RecordedFrameTest, AKeptFrameShowsWhatWasDrawnWhileLaterFramesShowTheChanges) {
    FixtureScene scene;
    Material& material = scene.ball->GetMaterial();
    material.SetFloat("_FillAmount", 0.25f);
    harness.RunFrames(1);
    // A copy, not a reference: the checks at the end need the list as it was at 0.25.
    const DrawList kept = Frame();

    material.SetFloat("_FillAmount", 0.75f);
    scene.label->text = "SCORE 12";
    scene.ball->Owner().SetName("Balloon");
    harness.RunFrames(1);
    // The first pass checks the frame that recorded the changes; the run at the end of the body
    // gives the second pass a frame in which nothing changed, where stale shared data would show.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "the frame of the change" : "a frame without changes after it");
        ASSERT_NE(Frame().FirstByObject("Balloon"), nullptr);
        EXPECT_EQ(Frame().FirstByObject("Ball"), nullptr);
        EXPECT_FLOAT_EQ(Frame().FirstByObject("Balloon")->material->GetFloat("_FillAmount"), 0.75f);
        EXPECT_EQ(Frame().FirstByObject("Label")->text, "SCORE 12");
        harness.RunFrames(1);
    }

    ASSERT_NE(kept.FirstByObject("Ball"), nullptr);
    EXPECT_FLOAT_EQ(kept.FirstByObject("Ball")->material->GetFloat("_FillAmount"), 0.25f);
    EXPECT_EQ(kept.FirstByObject("Label")->text, "GROMBLE");

    // Editing a kept command's material edits that command alone.
    DrawList edited = kept;
    // The index is looked up in the edited copy itself, because Commands() is then used to write
    // to that same entry.
    const int ball = edited.IndexOf(edited.FirstByObject("Ball"));
    edited.Commands()[static_cast<std::size_t>(ball)].material->SetFloat("_FillAmount", 0.5f);
    // Three different values, 0.5 edited, 0.25 kept and 0.75 live, make a write that leaks from
    // one to another visible.
    EXPECT_FLOAT_EQ(edited.Commands()[static_cast<std::size_t>(ball)].material->GetFloat("_FillAmount"), 0.5f);
    EXPECT_FLOAT_EQ(kept.FirstByObject("Ball")->material->GetFloat("_FillAmount"), 0.25f);
    EXPECT_FLOAT_EQ(material.GetFloat("_FillAmount"), 0.75f);
}

TEST_F(RecordedFrameTest, RenderersSharingAMaterialEachRecordItsChanges) {
    FixtureScene scene;
    auto shared = std::make_shared<Material>("Grey");
    scene.red->SetSharedMaterial(shared);
    scene.green->SetSharedMaterial(shared);
    // A material put back as it was, or replaced by another at the same parameters, is still what is drawn.
    const float amounts[] = {0.5f, 0.5f, 0.25f, 0.5f};
    // The amounts cover a repeated value, a change and a return to an earlier value; both boxes
    // must follow each through the one shared material.
    for (float amount : amounts) {
        shared->SetFloat("_GreyAmount", amount);
        harness.RunFrames(1);
        EXPECT_FLOAT_EQ(Frame().FirstByObject("RedBox")->material->GetFloat("_GreyAmount"), amount);
        EXPECT_FLOAT_EQ(Frame().FirstByObject("GreenBox")->material->GetFloat("_GreyAmount"), amount);
    }
    auto other = std::make_shared<Material>("Grey");
    other->SetFloat("_GreyAmount", 1.0f);
    // Only RedBox changes material, so GreenBox must stay at the 0.5 left by the loop, although
    // both materials are named "Grey".
    scene.red->SetSharedMaterial(other);
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(Frame().FirstByObject("RedBox")->material->GetFloat("_GreyAmount"), 1.0f);
    EXPECT_FLOAT_EQ(Frame().FirstByObject("GreenBox")->material->GetFloat("_GreyAmount"), 0.5f);
    // Without a shared material the command must record none, not the last one it had.
    scene.red->SetSharedMaterial(nullptr);
    harness.RunFrames(1);
    EXPECT_FALSE(Frame().FirstByObject("RedBox")->material.has_value());
}

}  // namespace
}  // namespace gromble::test
