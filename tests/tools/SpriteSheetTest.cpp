/*
 * Tests the sprite-sheet tool by rendering a tiny animated rig and measuring where its red dot
 * lands in each cell of the resulting PNG. SetUp writes the rig as four JSON files, Run points the
 * tool at them, and RedCentre turns a cell's pixels back into a position that can be worked out by
 * hand from the animation keys. The tests cover the layout of clips and poses, the choice of clips
 * and sampling, and the split between bad data and bad usage.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/DiskFile.h"
#include "engine/render/Texture.h"
#include "sprite-sheet/SpriteSheet.h"
#include "support/HeadlessHarness.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// A red dot a quarter unit wide that one clip slides from x = -1 to 1 and another lifts from y = -1 to 1, both
// looping one-second clips. Cells of 32 pixels over 4 units put the dot's centre at 16 + 8 * (x or -y).
constexpr const char* DOT = R"({"$type": "Template", "root": {"name": "Dot",
    "components": [{"type": "Animator", "controller": "Anim/Dot"}],
    "children": [{"name": "Body", "components": [{"type": "SpriteRenderer", "shape": "Rect", "size": [0.5, 0.5],
                                                  "color": [1, 0, 0, 1]}]}]}})";
// The order of the states sets the order of the clips: Slide is row 0 of the sheet and Lift row 1,
// and the tool's error message lists them the same way.
constexpr const char* CONTROLLER = R"({"$type": "AnimatorController", "layers": [{"name": "Base",
    "states": [{"name": "Slide", "clip": "Anim/Slide"}, {"name": "Lift", "clip": "Anim/Lift"}]}]})";
constexpr const char* SLIDE = R"({"$type": "AnimationClip", "frameRate": 30, "frames": 30, "loop": true,
    "curves": [{"path": "Body", "property": "position.x", "keys": [[0, -1], [1, 1]]}]})";
constexpr const char* LIFT = R"({"$type": "AnimationClip", "frameRate": 30, "frames": 30, "loop": true,
    "curves": [{"path": "Body", "property": "position.y", "keys": [[0, -1], [1, 1]]}]})";

using Result = gromble::test::ToolResult;

class SpriteSheetToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path data = folder.path / "data";
        // The files sit where the JSON refers to them, with .json added: the template's controller
        // "Anim/Dot" is Anim/Dot.json.
        for (auto [name, text] : {std::pair{"Rigs/Dot.json", DOT}, {"Anim/Dot.json", CONTROLLER},
                                  {"Anim/Slide.json", SLIDE}, {"Anim/Lift.json", LIFT}}) {
            ASSERT_TRUE(engine::DiskFile::WriteAtomically(data / name, text));
        }
    }

    Result Run(std::vector<std::string> args) {
        // The data folder goes in front of the test's own arguments, so every run, the faulty ones
        // included, reads this rig.
        args.insert(args.begin(), {"--data", (folder.path / "data").string()});
        return gromble::test::RunTool(spritesheet::Run, "sprite-sheet", std::move(args));
    }

    // The centre of the red pixels of one cell, in the cell's pixels.
    static std::pair<float, float> RedCentre(const engine::Texture& sheet, int column, int row, int size) {
        float sx = 0, sy = 0;
        int count = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const engine::Color c = sheet.GetPixel(column * size + x, row * size + y);
                if (c.r > 0.5f && c.a > 0.5f) {
                    // Half a pixel is added to measure from pixel centres: a dot covering pixels 6
                    // to 9 gives (6.5 + 7.5 + 8.5 + 9.5) / 4 = 8, its true middle.
                    sx += static_cast<float>(x) + 0.5f;
                    sy += static_cast<float>(y) + 0.5f;
                    ++count;
                }
            }
        }
        // With no red pixel the result lies outside the cell, so an empty cell fails the position
        // checks instead of dividing by zero.
        return count == 0 ? std::pair{-1.0f, -1.0f} : std::pair{sx / count, sy / count};
    }

    gromble::test::TempFolder folder;
    gromble::test::HeadlessHarness harness;
};

TEST_F(SpriteSheetToolTest, EachClipIsARowOfPosesFromItsFirstFrameToItsLast) {
    const fs::path out = folder.path / "sheets";
    // The view size is half the visible height: 2 units each way make 4, so a 32-pixel cell has 8
    // pixels to the unit.
    const Result result = Run({"--template", "Rigs/Dot", "--out", out.string(), "--frames", "3", "--frame-size",
                               "32x32", "--view-size", "2"});
    ASSERT_EQ(result.status, spritesheet::EXIT_OK) << result.err;
    EXPECT_THAT(result.out, HasSubstr("Dot.png: 2 clips of 3 frames"));

    const auto sheet = engine::Texture::FromPng(engine::DiskFile::Read(out / "Dot.png").data);
    ASSERT_NE(sheet, nullptr);
    // Three poses of 32 pixels make the width, two clips of 32 the height.
    EXPECT_EQ(sheet->Width(), 96);
    EXPECT_EQ(sheet->Height(), 64);
    // The last pose of a looping clip is its end, not its start again.
    const float along[] = {8, 16, 24};
    // Poses fall at 0, 0.5 and 1 second, where x is -1, 0 and 1, giving 16 - 8 = 8, 16 and 16 + 8
    // = 24. A last pose wrapped to the start would be at 8 again.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto [sx, sy] = RedCentre(*sheet, k, 0, 32);
        EXPECT_NEAR(sx, along[k], 0.6f);
        EXPECT_NEAR(sy, 16, 0.6f);
        const auto [lx, ly] = RedCentre(*sheet, k, 1, 32);
        EXPECT_NEAR(lx, 16, 0.6f);
        // Pixel rows count downwards while y grows upwards, so the rising dot goes from 24 through
        // 16 to 8.
        EXPECT_NEAR(ly, 32 - along[k], 0.6f);
    }
    EXPECT_EQ(sheet->GetPixel(0, 0).a, 0.0f);  // the background stays clear
}

TEST_F(SpriteSheetToolTest, ClipsAreChosenByNameAndWithoutAnEndCapStopShortOfTheLastFrame) {
    const fs::path out = folder.path / "sheets";
    const Result result = Run({"--template", "Rigs/Dot", "--out", out.string(), "--name", "lift", "--clips", "Lift",
                               "--frames", "2", "--no-end-cap", "--frame-size", "32x32", "--view-size", "2"});
    ASSERT_EQ(result.status, spritesheet::EXIT_OK) << result.err;
    const auto sheet = engine::Texture::FromPng(engine::DiskFile::Read(out / "lift.png").data);
    ASSERT_NE(sheet, nullptr);
    // Only the chosen clip is drawn, so Lift is now row 0 of a sheet one cell high.
    EXPECT_EQ(sheet->Height(), 32);
    // Without the end cap two poses fall at 0 and 0.5 seconds, where y is -1 and 0, giving 24 and
    // 16. With it the second would be at the clip's end, at 8.
    EXPECT_NEAR(RedCentre(*sheet, 0, 0, 32).second, 24, 0.6f);
    EXPECT_NEAR(RedCentre(*sheet, 1, 0, 32).second, 16, 0.6f);
}

TEST_F(SpriteSheetToolTest, BadDataAndBadArgumentsAreToldApart) {
    const std::string out = (folder.path / "sheets").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* error;
    };
    // Anim/Slide is there but its $type is a clip, so it is no template. A thousand frames of 64
    // pixels would be 64000 pixels wide, far over the limit of 16384.
    const std::vector<Case> cases = {
        {{"--template", "Rigs/None", "--out", out}, spritesheet::EXIT_BAD_DATA, "no template Rigs/None"},
        {{"--template", "Anim/Slide", "--out", out}, spritesheet::EXIT_BAD_DATA, "no template Anim/Slide"},
        {{"--template", "Rigs/Dot", "--out", out, "--clips", "Jump"}, spritesheet::EXIT_BAD_DATA,
         "has no clip \"Jump\" (it has: Slide, Lift)"},
        {{"--template", "Rigs/Dot", "--out", out, "--frame-size", "32"}, spritesheet::EXIT_USAGE, "--frame-size"},
        {{"--template", "Rigs/Dot", "--out", out, "--frames", "0"}, spritesheet::EXIT_USAGE, "--frames"},
        {{"--template", "Rigs/Dot", "--out", out, "--frames", "1000", "--frame-size", "64x64"}, spritesheet::EXIT_USAGE,
         "over 16384 pixels"},
        {{"--out", out}, spritesheet::EXIT_USAGE, "--template is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Result result = Run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_THAT(result.err, HasSubstr(c.error));
    }
    // No failure may leave an output folder behind, even where the template itself was found.
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
