#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FixtureMenu.h"
#include "UIFixture.h"
#include "engine/platform/DiskFile.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Template.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "support/XvfbDisplay.h"

namespace gromble::test {
namespace {

using namespace engine;

bool Near(const Color& c, float r, float g, float b) {
    return std::abs(c.r - r) < 0.05f && std::abs(c.g - g) < 0.05f && std::abs(c.b - b) < 0.05f;
}

class MenuScreenshotTest : public UITest {
protected:
    void SetUp() override {
        const XvfbDisplay& display = XvfbDisplay::ForWindowTests();
        if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();
    }
    void ShootAndCheck();
};

TEST_F(MenuScreenshotTest, ButtonsShowWhereTheLayoutPutsThem) {
    EXPECT_TRUE(XvfbDisplay::RunInChild([&] { ShootAndCheck(); })) << "see the failures above";
}

void MenuScreenshotTest::ShootAndCheck() {
    // A file of this process's own: the suite also runs whole in one process beside this one, and two writers of
    // one picture path tear each other's temporary file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("gromble_" + std::to_string(::getpid()) + "_ui_fixture_menu.png");
    std::filesystem::remove(file);
    // Unpaced frames, no sound, and the picture of the third frame written to the file.
    auto backend = SdlBackend::Create({.vsync = false, .targetFrameRate = 0, .audio = false,
                                       .screenshotPath = file.string(), .screenshotFrame = 3});
    ASSERT_TRUE(backend) << "a window must open on the virtual display";
    Engine::Instance().SetBackend(backend.get());
    // The real fonts measure the title's coloured words, as a player would see them.
    Text::SetMeasureFunction(nullptr);
    harness.UseResourceFolder(UIFixtureFolder());
    ASSERT_NE(Template::Instantiate("UI/FixtureMenu"), nullptr);
    // The window asks to quit once the picture is written, as the game does with --screenshot.
    ASSERT_TRUE(harness.RunUntil([] { return Engine::Instance().IsQuitRequested(); }, 10));
    ASSERT_TRUE(backend->ScreenshotWritten());
    const auto shot = Texture::FromPng(DiskFile::Read(file).data);
    std::filesystem::remove(file);
    ASSERT_TRUE(shot) << "no picture in " << file;
    ASSERT_EQ(std::pair(shot->Width(), shot->Height()), std::pair(1280, 720));

    // Each button's face: where the layout placed it (y down: 200, 300, 400 from the top), in its colour,
    // away from its label; the gaps between the buttons show the background.
    struct Face {
        const char* path;
        float top;
        float r, g, b;
    };
    const Face faces[] = {{"FixtureMenu/Buttons/Play", 200, 0xe0, 0x20, 0x20},
                          {"FixtureMenu/Buttons/Options", 300, 0x20, 0xc0, 0x20},
                          {"FixtureMenu/Buttons/Quit", 400, 0x20, 0x40, 0xe0}};
    for (const Face& face : faces) {
        SCOPED_TRACE(face.path);
        const Rect box = SceneObject::Find(face.path)->GetComponent<Image>()->ScreenRect();
        EXPECT_EQ(box, Rect(490, 720 - face.top - 80, 300, 80));
        for (const DrawPoint p : {DrawPoint{500, face.top + 10}, DrawPoint{780, face.top + 70}, DrawPoint{640, face.top + 5}}) {
            const Color seen = shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
            EXPECT_TRUE(Near(seen, face.r / 255, face.g / 255, face.b / 255))
                << "at " << p.x << "," << p.y << ": " << seen.r << " " << seen.g << " " << seen.b;
        }
        // Outside the face, left and right of it and in the gap below it: the background.
        for (const DrawPoint p : {DrawPoint{480, face.top + 40}, DrawPoint{800, face.top + 40}, DrawPoint{640, face.top + 90}}) {
            const Color seen = shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
            EXPECT_TRUE(Near(seen, 0x1a / 255.0f, 0x20 / 255.0f, 0x33 / 255.0f))
                << "at " << p.x << "," << p.y << ": " << seen.r << " " << seen.g << " " << seen.b;
        }
        // The label's white glyphs inside the face.
        int white = 0;
        for (int y = static_cast<int>(face.top) + 20; y < static_cast<int>(face.top) + 60; ++y) {
            for (int x = 560; x < 720; ++x) white += Near(shot->GetPixel(x, y), 1, 1, 1) ? 1 : 0;
        }
        EXPECT_GT(white, 50);
    }

    // The slider at a quarter: gold fill over the first 100 of its 400 pixels, grey after, handle at 100.
    EXPECT_TRUE(Near(shot->GetPixel(470, 605), 1.0f, 0xd7 / 255.0f, 0));
    EXPECT_TRUE(Near(shot->GetPixel(700, 605), 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(Near(shot->GetPixel(540, 605), 1, 1, 1));
    // The title: white and gold glyphs in the top band.
    int white = 0, gold = 0;
    for (int y = 20; y < 120; ++y) {
        for (int x = 300; x < 980; ++x) {
            const Color c = shot->GetPixel(x, y);
            white += Near(c, 1, 1, 1) ? 1 : 0;
            gold += Near(c, 1, 0xd7 / 255.0f, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 200);
    EXPECT_GT(gold, 200);
}

}  // namespace
}  // namespace gromble::test
