// The whole game as a player starts it: from boot to the first menu, its button pressed by a script, and the
// same menu in a window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/math/Color.h"
#include "engine/platform/DiskFile.h"
#include "engine/render/Texture.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

namespace gromble::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class FirstMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(GamePath())) GTEST_SKIP() << "gromble not built";
    }
    std::string Script(const std::string& text) const {
        const fs::path file = folder.path / "script.txt";
        std::ofstream(file) << text;
        return file.string();
    }
    std::string SaveDir() const { return (folder.path / "save").string(); }
    // A returning player who has seen the intro story: the first menu comes right after the splash screen.
    void StoryWatched() const {
        fs::create_directories(SaveDir());
        std::ofstream(fs::path(SaveDir()) / "gromble.sav") << "SaveVersion=38;watchedIntro=0";
    }

    TempFolder folder;
};

TEST_F(FirstMenuTest, AScriptGoesFromBootThroughTheFirstMenusIntoARun) {
    // The first press comes before the menu is up, and does not land. The logo and the splash screen take about
    // 3.7 s.
    StoryWatched();
    const GameRun run = RunGame({"--headless", "--log", "--save-dir", SaveDir(), "--script",
                                 Script("0.1 press UI/Menus/MenuConsent/ButtonAccept\n"
                                        "4.5 press UI/Menus/MenuConsent/ButtonAccept\n"
                                        "5.5 press UI/Menus/MenuMain/ButtonPlay\n"
                                        "7.5 quit\n")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(InOrder(run.output, {"Press \"UI/Menus/MenuConsent/ButtonAccept\" refused",
                                   "[UIManager] Push menu MenuConsent",
                                   "[UI] Press \"UI/Menus/MenuConsent/ButtonAccept\"",
                                   "[UIManager] Pop menu",
                                   "[UIManager] Push menu MenuMain",
                                   "[UI] Press \"UI/Menus/MenuMain/ButtonPlay\"",
                                   "[Game] Start run",
                                   "[UIManager] Pop menu"}),
              std::string::npos)
        << run.output;
    // The menu music, then the level's own with its ambience once the run starts.
    EXPECT_NE(InOrder(run.output, {"[SoundMgr] Play music : menu_theme", "[Game] Start run",
                                   "[SoundMgr] Play music : run_theme", "[SoundMgr] Play ambience : ambience_wind"}),
              std::string::npos)
        << run.output;
}

// A run paused with the back key, resumed through the countdown, paused again and quit back to the main menu.
TEST_F(FirstMenuTest, AScriptedRunPausesResumesAndQuitsBackToTheMainMenu) {
    StoryWatched();
    const GameRun run = RunGame({"--headless", "--log", "--seed", "7", "--save-dir", SaveDir(), "--script",
                                 Script("4.5 press UI/Menus/MenuConsent/ButtonAccept\n"
                                        "5.5 press UI/Menus/MenuMain/ButtonPlay\n"
                                        "7.0 back\n"
                                        "8.0 press UI/Menus/MenuPause/ButtonResume\n"
                                        "14.0 back\n"
                                        "15.0 press UI/Menus/MenuPause/ButtonQuit\n"
                                        "16.0 press UI/Menus/PopupDialog/ButtonYes\n"
                                        "20.0 quit\n")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(InOrder(run.output, {"[Game] Start run",
                                   "[UIManager] Push menu MenuPause",
                                   "[UI] Press \"UI/Menus/MenuPause/ButtonResume\"",
                                   "[UIManager] Push menu ResumeScreen",
                                   "[UIManager] Pop menu",
                                   "[UIManager] Push menu MenuPause",
                                   "[UIManager] Push menu PopupDialog",
                                   "[UI] Press \"UI/Menus/PopupDialog/ButtonYes\"",
                                   "[UIManager] Push menu MenuMain"}),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(fs::path(SaveDir()) / "gromble.sav")) << "the restart saves";
}

TEST_F(FirstMenuTest, AWindowShowsTheConsentMenuOverTheDimmedLevel) {
    const XvfbDisplay& display = XvfbDisplay::ForWindowTests();
    if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();
    const fs::path shot = folder.path / "menu.png";
    // The window libraries keep memory to the end of the process, which a sanitized build's leak check would
    // blame on the game.
    // After the logo and the splash screen.
    StoryWatched();
    // One fixed draw: the level behind the menu is a random environment, and the warm skies of some would fail
    // the blue-sky check below.
    const GameRun run = RunGame({"--seed", "7", "--save-dir", SaveDir(), "--screenshot", shot.string(), "--at-frame", "360"},
                                "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto picture = engine::Texture::FromPng(engine::DiskFile::Read(shot).data);
    ASSERT_TRUE(picture) << "no picture in " << shot;
    ASSERT_EQ(std::pair(picture->Width(), picture->Height()), std::pair(1280, 720));

    auto near = [](engine::Color c, int r, int g, int b) {
        return std::abs(c.r - r / 255.0f) < 0.04f && std::abs(c.g - g / 255.0f) < 0.04f && std::abs(c.b - b / 255.0f) < 0.04f;
    };
    // The green button low on the panel (below its label), the panel's cream page and its orange title band, and
    // around the panel the sky behind the menu's blocker.
    EXPECT_TRUE(near(picture->GetPixel(540, 525), 79, 190, 58)) << "the button";
    EXPECT_TRUE(near(picture->GetPixel(330, 300), 255, 244, 220)) << "the panel";
    EXPECT_TRUE(near(picture->GetPixel(400, 170), 255, 180, 58)) << "the title band";
    const engine::Color sky = picture->GetPixel(40, 40);
    EXPECT_LT(sky.b, 0.9f) << "dimmed";
    EXPECT_GT(sky.b, sky.r) << "still the sky";
}

}  // namespace
}  // namespace gromble::test
