// The menus as a player sees them in a window: each one opened on the real game scene and photographed, with a
// few pixels checked. Set GROMBLE_MENU_SHOTS to a folder to keep the pictures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/Game.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/DiskFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "progression/GameSave.h"
#include "progression/RunRecord.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/XvfbDisplay.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using Type = MenuScene::MenuType;

// Compares each channel within 0.05 on the 0 to 1 scale, a little under 13 steps of 255, and
// leaves alpha out. For an expected 244, a value of 232 still passes and 231 does not.
bool Near(const engine::Color& c, int r, int g, int b) {
    return std::abs(c.r - r / 255.0f) < 0.05f && std::abs(c.g - g / 255.0f) < 0.05f && std::abs(c.b - b / 255.0f) < 0.05f;
}

struct Shot {
    const char* name;
    Type type;
    int x, y;  // a pixel of the panel's cream page (y down)
};

// Opens the menu on the headless backend first and changes to a real SDL window only for the last
// frames, so the transition needs no display. A failed ASSERT returns early and may leave the
// window's backend installed, so each shot is run through RunInChild with a session of its own.
void ShootMenu(const Shot& shot) {
    HeadlessHarness harness;
    GameSession session(harness);
    harness.SeedPrefs({{"isShowedConsent", 1}});
    Game* game = session.Start();
    ASSERT_NE(game, nullptr);
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(session.CloseMenus());
    Game::EnableRecord = true;
    RunRecord::Instance().Set(RecordElement::DISTANCE_BEST, 1250);
    // The run is 98 past the best distance set above: 1348 against 1250.
    GameTestPeer::SetDistances(*game, 1348.0f);
    GameSave::Instance().SetMedalAmount(600);
    if (shot.type == Type::MENU_PAUSE) Game::Pause();
    ASSERT_NE(ui->PushMenu(shot.type), nullptr);
    ASSERT_TRUE(harness.RunUntil([ui] { return !ui->IsInTransition(); }, 300));
    harness.RunFrames(2);

    // The process id and the shot's name keep parallel runs from writing to the same picture.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("gromble_" + std::to_string(::getpid()) + "_" + shot.name + ".png");
    // Without this, a picture left from an earlier run could be read as if it were the new one.
    std::filesystem::remove(file);
    auto backend = engine::SdlBackend::Create(
        {.vsync = false, .targetFrameRate = 0, .audio = false, .screenshotPath = file.string(), .screenshotFrame = 3});
    ASSERT_TRUE(backend) << "a window must open on the virtual display";
    engine::Engine::Instance().SetBackend(backend.get());
    engine::Text::SetMeasureFunction(nullptr);
    // The engine must ask to quit within 10 frames, which leaves room for the screenshot set for
    // frame 3.
    ASSERT_TRUE(harness.RunUntil([] { return engine::Engine::Instance().IsQuitRequested(); }, 10));
    // The engine was given a plain pointer, so the harness's backend has to be back in place
    // before the local one is destroyed on return.
    engine::Engine::Instance().SetBackend(&harness.Backend());
    ASSERT_TRUE(backend->ScreenshotWritten());
    const auto picture = engine::Texture::FromPng(engine::DiskFile::Read(file).data);
    ASSERT_TRUE(picture);
    if (const char* keep = std::getenv("GROMBLE_MENU_SHOTS")) {
        std::filesystem::copy_file(file, std::filesystem::path(keep) / (std::string(shot.name) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(file);
    const engine::Color page = picture->GetPixel(shot.x, shot.y);
    EXPECT_TRUE(Near(page, 255, 244, 220)) << shot.name << ": " << page.r << " " << page.g << " " << page.b;
}

TEST(MenuWindowTest, EachMenuAroundARunShowsItsPanelInAWindow) {
    const XvfbDisplay& display = XvfbDisplay::ForWindowTests();
    if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();
    const Shot shots[] = {
        {"pause", Type::MENU_PAUSE, 300, 600},
        {"revive", Type::MENU_REVIVE, 400, 300},
        {"result", Type::MENU_RESULT, 900, 625},
        {"main", Type::MENU_MAIN, 640, 95},
    };
    // A failed shot does not end the loop, so one run reports on all the menus.
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        EXPECT_TRUE(XvfbDisplay::RunInChild([&] { ShootMenu(shot); })) << "see the failures above";
    }
}

}  // namespace
}  // namespace gromble::test
