// The hero's looks in a window, as a player sees them in a run: the bubble round him while he is invincible, the
// streaks of his dash, his laugh as the gauge fills, his surprise at a power-up and the white flash of a hero
// switch. Each is set up on the real game scene and photographed; what the picture shows is checked on the hero
// in the photographed frame. Set GROMBLE_HERO_SHOTS to a folder to keep the pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "actors/Player.h"
#include "core/Game.h"
#include "core/GraphicProfiler.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/DiskFile.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "generation/ObjectSpawner.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/XvfbDisplay.h"

namespace gromble::test {
namespace {

using Face = Player::FaceType;

struct Shot {
    const char* name;
    std::function<void(HeadlessHarness&, Game&)> setUp;
    // What the photographed frame shows, read on the game after it.
    std::function<void(Game&)> check;
};

int FaceOf(const Game& game) {
    const Player* hero = game.GetPlayer();
    const AnimatorLayerController* faces = hero != nullptr ? hero->GetFaceActionController() : nullptr;
    return faces != nullptr ? faces->GetCurrentClipId() : -2;
}

void Take(const Shot& shot) {
    HeadlessHarness harness;
    GameSession session(harness);
    harness.SeedPrefs({{"isShowedConsent", 1}});
    Game* game = session.Start();
    ASSERT_NE(game, nullptr);
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::MODEL_LEVEL, 1);
    GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::GAME_EFFECT_LEVEL, 1);
    ASSERT_TRUE(session.CloseMenus());
    if (!game->HasPlayer()) game->StartRun();
    harness.RunFrames(60);
    // He stands where he landed, so the picture finds him in the middle of the view.
    GameTestPeer::SpeedController(*game).SetBaseSpeed(0.0f);
    harness.RunFrames(60);
    ASSERT_TRUE(game->HasPlayer());
    shot.setUp(harness, *game);
    if (::testing::Test::HasFatalFailure()) return;

    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("gromble_" + std::to_string(::getpid()) + "_" + shot.name + ".png");
    std::filesystem::remove(file);
    auto backend = engine::SdlBackend::Create(
        {.vsync = false, .targetFrameRate = 0, .audio = false, .screenshotPath = file.string(), .screenshotFrame = 2});
    ASSERT_TRUE(backend) << "a window must open on the virtual display";
    engine::Engine::Instance().SetBackend(backend.get());
    engine::Text::SetMeasureFunction(nullptr);
    ASSERT_TRUE(harness.RunUntil([] { return engine::Engine::Instance().IsQuitRequested(); }, 10));
    engine::Engine::Instance().SetBackend(&harness.Backend());
    ASSERT_TRUE(backend->ScreenshotWritten());
    const auto picture = engine::Texture::FromPng(engine::DiskFile::Read(file).data);
    ASSERT_TRUE(picture);
    if (const char* keep = std::getenv("GROMBLE_HERO_SHOTS")) {
        std::filesystem::copy_file(file, std::filesystem::path(keep) / (std::string(shot.name) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(file);
    shot.check(*game);
}

TEST(HeroLooksWindowTest, TheAurasFacesAndFlashOfTheHeroShowInAWindow) {
    const XvfbDisplay& display = XvfbDisplay::ForWindowTests();
    if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();

    const Shot shots[] = {
        {"bubble",
         [](HeadlessHarness& harness, Game& game) {
             game.GetPlayer()->StartInvincible(20.0f);
             harness.RunFrames(20);
         },
         [](Game& game) { EXPECT_NE(game.GetPlayer()->GetShieldEffect(), nullptr); }},
        {"dash",
         [](HeadlessHarness& harness, Game& game) {
             Player* hero = game.GetPlayer();
             hero->SetDashValue(static_cast<float>(hero->GetDashValueMax()));
             hero->Dash();
             ASSERT_TRUE(harness.RunUntil([hero] { return hero->IsDashing(); }, 5));
             harness.RunFrames(6);
         },
         [](Game& game) {
             EXPECT_TRUE(game.GetPlayer()->IsDashing());
             EXPECT_NE(game.GetPlayer()->GetDashEffect(), nullptr);
         }},
        {"laugh",
         [](HeadlessHarness& harness, Game& game) {
             Player* hero = game.GetPlayer();
             hero->SetDashValue(static_cast<float>(hero->GetDashValueMax()) - 1.0f);
             hero->IncDashValue(1);
             harness.RunFrames(4);
         },
         [](Game& game) { EXPECT_EQ(FaceOf(game), static_cast<int>(Face::LAUGH)); }},
        {"surprise",
         [](HeadlessHarness& harness, Game& game) {
             Player* hero = game.GetPlayer();
             ObjectSpawner::Instance()->SpawnLevelObject("Shield", hero->GetCenterPosition());
             ASSERT_TRUE(harness.RunUntil([&game] { return FaceOf(game) == static_cast<int>(Face::SURPRISED); }, 60));
             harness.RunFrames(3);
         },
         [](Game& game) {
             EXPECT_EQ(FaceOf(game), static_cast<int>(Face::SURPRISED));
             EXPECT_TRUE(game.GetPlayer()->IsInvincible());
         }},
        {"flash",
         [](HeadlessHarness& harness, Game& game) {
             const Player* first = game.GetPlayer();
             engine::SceneObject* freed = game.GetNextPlayerSceneNode();
             ASSERT_NE(freed, nullptr);
             const engine::Vector3 at = game.GetPlayerDisplayPosition();
             game.PushPlayer(freed, {at.x, at.y});
             // The freed hero has taken over and still glows white from the switch.
             ASSERT_TRUE(harness.RunUntil(
                 [&game, first] {
                     const Player* now = game.GetPlayer();
                     return now != nullptr && now != first && now->GetMaterial() != nullptr &&
                            now->GetMaterial()->GetFloat("_MixRatio") > 0.6f;
                 },
                 600));
         },
         [](Game& game) {
             const Player* hero = game.GetPlayer();
             ASSERT_NE(hero->GetMaterial(), nullptr);
             EXPECT_GT(hero->GetMaterial()->GetFloat("_MixRatio"), 0.2f);
         }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        EXPECT_TRUE(XvfbDisplay::RunInChild([&] { Take(shot); })) << "see the failures above";
    }
}

}  // namespace
}  // namespace gromble::test
