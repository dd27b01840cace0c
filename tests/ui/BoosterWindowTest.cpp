// The booster offer, the booster bar's ringed icons and a coin shower in flight, as a player sees them in a
// window: each set up on the real game scene and photographed, with a few pixels checked. Set
// GROMBLE_BOOSTER_SHOTS to a folder to keep the pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "core/Game.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/DiskFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "progression/GameSave.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/XvfbDisplay.h"
#include "ui/FlyingCoinMgr.h"
#include "ui/PopupBooster.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

struct Shot {
    const char* name;
    std::function<void(HeadlessHarness&, UIManager&)> setUp;
    std::function<void(const engine::Texture&)> check;
};

void Take(const Shot& shot) {
    HeadlessHarness harness;
    GameSession session(harness);
    harness.SeedPrefs({{"isShowedConsent", 1}});
    ASSERT_NE(session.Start(), nullptr);
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(session.CloseMenus());
    GameSave::Instance().SetMedalAmount(600);
    shot.setUp(harness, *ui);
    if (::testing::Test::HasFatalFailure()) return;

    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("gromble_" + std::to_string(::getpid()) + "_" + shot.name + ".png");
    std::filesystem::remove(file);
    auto backend = engine::SdlBackend::Create(
        {.vsync = false, .targetFrameRate = 0, .audio = false, .screenshotPath = file.string(), .screenshotFrame = 3});
    ASSERT_TRUE(backend) << "a window must open on the virtual display";
    engine::Engine::Instance().SetBackend(backend.get());
    engine::Text::SetMeasureFunction(nullptr);
    ASSERT_TRUE(harness.RunUntil([] { return engine::Engine::Instance().IsQuitRequested(); }, 10));
    engine::Engine::Instance().SetBackend(&harness.Backend());
    ASSERT_TRUE(backend->ScreenshotWritten());
    const auto picture = engine::Texture::FromPng(engine::DiskFile::Read(file).data);
    ASSERT_TRUE(picture);
    if (const char* keep = std::getenv("GROMBLE_BOOSTER_SHOTS")) {
        std::filesystem::copy_file(file, std::filesystem::path(keep) / (std::string(shot.name) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(file);
    shot.check(*picture);
}

bool Golden(const engine::Color& c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.45f; }

TEST(BoosterWindowTest, TheOfferTheRingedIconsAndCoinsInFlightShowInAWindow) {
    const XvfbDisplay& display = XvfbDisplay::ForWindowTests();
    if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();

    const Shot shots[] = {
        {"offer",
          [](HeadlessHarness& harness, UIManager& ui) {
              auto* offer = dynamic_cast<PopupBooster*>(ui.AddUIElement("UI/PopupBooster", UIManager::ElementLayer::BACK));
              ASSERT_NE(offer, nullptr);
              offer->UpdateLocalization();
              offer->Show();
              ASSERT_TRUE(harness.RunUntil([offer] { return offer->IsEnabled(); }, 120));
              harness.RunFrames(2);
          },
          [](const engine::Texture& picture) {
              // Both cards are offered with 600 medals: the rocket's on the left, the double medals' on the right.
              EXPECT_TRUE(Golden(picture.GetPixel(470, 492)) || picture.GetPixel(470, 492).g > 0.6f);
              const engine::Color left = picture.GetPixel(340, 300), right = picture.GetPixel(940, 300);
              EXPECT_GT(left.r, 0.9f);
              EXPECT_GT(right.r, 0.9f);
          }},
        {"boosters",
          [](HeadlessHarness& harness, UIManager& ui) {
              ui.ShowIngameTopbar();
              ui.AddBooster(UI_BOOSTER_TYPE::HELI, 4.0f, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT, {});
              ui.AddBooster(UI_BOOSTER_TYPE::DBCOIN, -1.0f, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT, {});
              ui.AddBooster(UI_BOOSTER_TYPE::AIRSTRIKE, 8.0f, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT, {});
              ui.AddBooster(UI_BOOSTER_TYPE::FULLDASH, 3.0f, BoosterItem::APPEAR_TYPE::FLY_FROM_LEFT, {});
              ASSERT_TRUE(harness.Backend().SetFrameTime(0.05f));
              harness.RunFrames(30);  // 1.5 s: the rocket's ring at 5/8, the frenzy's at half
          },
          [](const engine::Texture& picture) {
              // Slot 0's ring starts at the top of the icon, 64 right of the edge and 194 down.
              bool gold = false;
              for (int y = 156; y <= 164; ++y) gold = gold || Golden(picture.GetPixel(64, y));
              EXPECT_TRUE(gold) << "the ring's top is lit";
          }},
        {"coins",
          [](HeadlessHarness& harness, UIManager& ui) {
              ui.ShowPurchaseTopbar();
              harness.RunFrames(2);
              auto* shower = dynamic_cast<FlyingCoinMgr*>(ui.AddUIElement("UI/flyingcoins", UIManager::ElementLayer::FRONT));
              ASSERT_NE(shower, nullptr);
              shower->SetFlyingTime(30.0f);  // slow enough to be caught in the air
              shower->StartFlying(nullptr);
              harness.RunFrames(2);
          },
          [](const engine::Texture& picture) {
              // The first coin has hardly left its place right of the middle.
              bool gold = false;
              for (int dx = -12; dx <= 12 && !gold; dx += 4) {
                  for (int dy = -12; dy <= 12 && !gold; dy += 4) gold = Golden(picture.GetPixel(940 + dx, 420 + dy));
              }
              EXPECT_TRUE(gold);
          }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        EXPECT_TRUE(XvfbDisplay::RunInChild([&] { Take(shot); })) << "see the failures above";
    }
}

}  // namespace
}  // namespace gromble::test
