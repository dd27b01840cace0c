#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/DiskFile.h"
#include "engine/render/Texture.h"
#include "paint-sprites/Catalogue.h"
#include "paint-sprites/PaintSprites.h"
#include "paint-sprites/Png.h"
#include "support/HeadlessHarness.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/ToolRun.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

namespace fs = std::filesystem;

using Result = gromble::test::ToolResult;

Result Paint(std::vector<std::string> args) {
    return gromble::test::RunTool(paintsprites::Run, "paint-sprites", std::move(args));
}

void Overwrite(const fs::path& file, const std::string& bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << bytes;
}

class PaintSpritesTest : public ::testing::Test {
protected:
    gromble::test::TempFolder folder;
    gromble::test::HeadlessHarness harness;
};

// The shipped pictures and their catalogue are exactly what the painters make today: a painter changed without
// running the tool again, or a picture touched by hand, fails here.
TEST_F(PaintSpritesTest, RegeneratingChangesNothing) {
    const Result result = Paint({"--check", "--data", gromble::test::DataDir()});
    EXPECT_EQ(result.status, paintsprites::EXIT_OK) << result.out;
    EXPECT_THAT(result.out, HasSubstr(" 0 differ"));
}

// Every shipped picture is read by the game's own decoder at the size the catalogue gives it.
TEST_F(PaintSpritesTest, EveryShippedPictureLoadsAtItsCatalogueSize) {
    const paint::Catalogue catalogue = paint::BuildCatalogue();
    int checked = 0;
    for (const paint::SpriteDef* sprite : catalogue.All()) {
        if (sprite->sheetOnly) continue;
        SCOPED_TRACE(sprite->path);
        const fs::path file = fs::path(gromble::test::DataDir()) / (sprite->path + ".png");
        const auto texture = engine::Texture::FromPng(engine::DiskFile::Read(file).data);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), static_cast<int>(std::lround(sprite->width * paint::TEXELS_PER_UNIT)));
        EXPECT_EQ(texture->Height(), static_cast<int>(std::lround(sprite->height * paint::TEXELS_PER_UNIT)));
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Our own encoder against the game's decoder, on pictures that reach its corners: one texel, odd widths and
// partial alpha, noise that leaves nothing to match (and fills more than one block), and rows that repeat
// farther back than the window.
TEST_F(PaintSpritesTest, EncodedPicturesDecodeToTheirPixels) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::uint8_t> (*make)(int w, int h);
    };
    const std::vector<Case> cases = {
        {"one opaque texel", 1, 1,
         [](int, int) {
             return std::vector<std::uint8_t>{200, 10, 30, 255};
         }},
        {"odd width, partial alpha", 3, 2,
         [](int w, int h) {
             std::vector<std::uint8_t> p;
             for (int i = 0; i < w * h; ++i)
                 p.insert(p.end(), {static_cast<std::uint8_t>(i * 40), 90, 255, static_cast<std::uint8_t>(i * 50)});
             return p;
         }},
        {"noise, over several blocks", 300, 20,
         [](int w, int h) {
             std::vector<std::uint8_t> p(static_cast<std::size_t>(w * h * 4));
             std::uint32_t s = 12345;
             for (auto& byte : p) {
                 s = s * 1103515245u + 12345u;
                 byte = static_cast<std::uint8_t>(s >> 24);
             }
             return p;
         }},
        {"long repeats", 9000, 3,
         [](int w, int h) {
             std::vector<std::uint8_t> p;
             for (int y = 0; y < h; ++y) {
                 for (int x = 0; x < w; ++x) {
                     p.insert(p.end(), {static_cast<std::uint8_t>(x % 251), static_cast<std::uint8_t>(x / 251), 7,
                                        static_cast<std::uint8_t>(y == 1 ? 0 : 255)});
                 }
             }
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> pixels = c.make(c.width, c.height);
        // The decoder keeps the colour of see-through texels; our pictures write them as zero, so do the same.
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            if (pixels[i + 3] == 0) pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
        }
        const auto texture = engine::Texture::FromPng(paint::EncodePng(c.width, c.height, pixels));
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->Width(), c.width);
        ASSERT_EQ(texture->Height(), c.height);
        EXPECT_EQ(texture->Pixels(), pixels);
    }
}

// A painter whose shapes run past its picture's edge is caught (the check reports it for every shipped picture);
// a faint glow fading out at the edge is not a cut.
TEST_F(PaintSpritesTest, PicturesCutOffAtTheirEdgeAreFound) {
    struct Case {
        const char* name;
        paint::Shape shape;
        paint::Ink ink;
        bool cut;
    };
    const std::vector<Case> cases = {
        {"well inside", paint::Circle({0, 0}, 0.3f), paint::Lined(paint::Hex(0xFF0000)), false},
        {"outline on the edge", paint::Circle({0, 0}, 0.47f), paint::Lined(paint::Hex(0xFF0000)), true},
        {"past one side only", paint::Circle({0.4f, 0}, 0.2f), paint::Fill(paint::Hex(0xFF0000)), true},
        {"faint at the edge", paint::Circle({0, 0}, 0.6f), paint::Fill(paint::Hex(0xFF0000, 0.2f)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paint::Canvas canvas(1.0f, 1.0f);
        canvas.Paint(c.shape, c.ink);
        EXPECT_EQ(paint::EdgeTexels(canvas) > 0, c.cut);
    }
}

// Check mode names each kind of difference; writing mends them all, stray pictures included.
TEST_F(PaintSpritesTest, CheckNamesEveryDifferenceAndWritingMendsThem) {
    const std::string data = folder.path.string();
    ASSERT_EQ(Paint({"--data", data, "--only", "Sprites/Pickups/"}).status, paintsprites::EXIT_OK);
    const fs::path pickups = folder.path / "Sprites" / "Pickups";
    std::string medal = engine::DiskFile::Read(pickups / "Medal.png").data;
    ASSERT_FALSE(medal.empty());
    medal[medal.size() / 2] = static_cast<char>(medal[medal.size() / 2] ^ 0x5A);
    Overwrite(pickups / "Medal.png", medal);
    fs::remove(pickups / "Bomb.png");
    Overwrite(pickups / "Stray.png", "not painted by anyone");

    const Result check = Paint({"--check", "--data", data, "--only", "Sprites/Pickups/"});
    EXPECT_EQ(check.status, paintsprites::EXIT_BAD_DATA);
    EXPECT_THAT(check.out, HasSubstr("differs: Sprites/Pickups/Medal.png"));
    EXPECT_THAT(check.out, HasSubstr("missing: Sprites/Pickups/Bomb.png"));
    EXPECT_THAT(check.out, HasSubstr("not painted: Sprites/Pickups/Stray.png"));
    EXPECT_THAT(check.out, Not(HasSubstr("Magnet.png")));

    const Result write = Paint({"--data", data, "--only", "Sprites/Pickups/"});
    EXPECT_EQ(write.status, paintsprites::EXIT_OK);
    EXPECT_THAT(write.out, HasSubstr("removed: Sprites/Pickups/Stray.png"));
    EXPECT_FALSE(fs::exists(pickups / "Stray.png"));
    EXPECT_EQ(Paint({"--check", "--data", data, "--only", "Sprites/Pickups/"}).status, paintsprites::EXIT_OK);
}

TEST_F(PaintSpritesTest, ContactSheetShowsThePicturesOnOnePng) {
    const fs::path sheet = folder.path / "sheet.png";
    const Result result = Paint({"--sheet", sheet.string(), "--only", "Sprites/Pickups/"});
    ASSERT_EQ(result.status, paintsprites::EXIT_OK) << result.err;
    const auto texture = engine::Texture::FromPng(engine::DiskFile::Read(sheet).data);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2400);
    // Somewhere on it is the medal's gold.
    bool gold = false;
    for (int y = 0; y < texture->Height() && !gold; ++y) {
        for (int x = 0; x < texture->Width() && !gold; ++x) {
            const engine::Color c = texture->GetPixel(x, y);
            gold = c.r > 0.9f && c.g > 0.7f && c.b < 0.4f;
        }
    }
    EXPECT_TRUE(gold);
    EXPECT_FALSE(fs::exists(folder.path / "Sprites"));  // a sheet writes nothing into the data
}

TEST_F(PaintSpritesTest, BadArgumentsAreUsageErrors) {
    const std::string sheet = (folder.path / "sheet.png").string();
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const std::vector<Case> cases = {
        {{"--only", "Sprites/Nothing"}, "no picture's path starts with \"Sprites/Nothing\""},
        {{"--check", "--sheet", sheet}, "one at a time"},
        {{"--cell", "3", "--sheet", sheet}, "--cell"},
        {{"--colour"}, "--colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Result result = Paint(c.args);
        EXPECT_EQ(result.status, paintsprites::EXIT_USAGE);
        EXPECT_THAT(result.err, HasSubstr(c.error));
    }
    EXPECT_FALSE(fs::exists(sheet));
}

}  // namespace
