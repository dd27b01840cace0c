#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "SpawnerFixture.h"
#include "core/GameCamera.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/DiskFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "generation/Background.h"
#include "support/XvfbDisplay.h"

namespace gromble::test {
namespace {

using engine::Color;

float Distance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Each environment's background in a window, the camera running along it: its pictures load and its water
// lies along the bottom of the view.
class BackgroundWindowTest : public SpawnerTest {
protected:
    void SetUp() override {
        const XvfbDisplay& display = XvfbDisplay::ForWindowTests();
        if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();
        SpawnerTest::SetUp();
    }
    void Shoot(const std::string& environment, const Color& water);
};

// Each in a child of its own: a window closed ends its process's run of frames.
TEST_F(BackgroundWindowTest, EachEnvironmentShowsItsLayersOverItsWater) {
    const struct {
        const char* environment;
        Color water;
    } cases[] = {{"Jungle", {0x2f / 255.0f, 0x93 / 255.0f, 0xaa / 255.0f, 1}},
                 {"JungleNight", {0x17 / 255.0f, 0x39 / 255.0f, 0x6a / 255.0f, 1}},
                 {"Desert", {0x3f / 255.0f, 0xb0 / 255.0f, 0xa4 / 255.0f, 1}},
                 {"DesertNight", {0x46 / 255.0f, 0x37 / 255.0f, 0x8a / 255.0f, 1}},
                 {"Mothership", {0x1f / 255.0f, 0xc4 / 255.0f, 0xb8 / 255.0f, 1}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(XvfbDisplay::RunInChild([&] { Shoot(c.environment, c.water); })) << c.environment;
    }
}

void BackgroundWindowTest::Shoot(const std::string& environment, const Color& water) {
    constexpr int FRAMES = 90;
    constexpr float PIXELS_PER_UNIT = 32.0f;  // 1280 pixels for the 40 units of the view
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("gromble_" + std::to_string(::getpid()) + "_background_" + environment + ".png");
    std::filesystem::remove(file);
    // The picture is taken by the engine's frame count, which the game scene's building has started.
    const int shotFrame = engine::Time::FrameCount() + FRAMES;
    // Frames of a phone's length, whatever the machine's load: the picture must not depend on it.
    auto backend = engine::SdlBackend::Create({.vsync = false, .targetFrameRate = 0, .audio = false,
                                               .fixedFrameTime = 1.0f / 60.0f,
                                               .screenshotPath = file.string(), .screenshotFrame = shotFrame});
    ASSERT_TRUE(backend) << "a window must open on the virtual display";
    engine::Engine::Instance().SetBackend(backend.get());
    GameCamera* camera = game->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetCameraEnvName(environment, true);
    Background* background = spawner->SpawnBackground(environment);
    ASSERT_NE(background, nullptr);
    background->SetGameCamera(camera);
    for (int frame = 1; frame <= FRAMES + 5 && !engine::Engine::Instance().IsQuitRequested(); ++frame) {
        camera->SetPosition({static_cast<float>(frame) * 0.4f, 4.5f});
        background->Run(1.0f / 60.0f);
        harness.RunFrames(1);
    }
    ASSERT_TRUE(backend->ScreenshotWritten());
    const auto shot = engine::Texture::FromPng(engine::DiskFile::Read(file).data);
    if (const char* keep = std::getenv("GROMBLE_KEEP_SCREENSHOTS")) {
        std::filesystem::copy_file(file, std::filesystem::path(keep) / ("background_" + environment + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(file);
    background->Kill();
    harness.RunFrames(1);
    engine::Engine::Instance().SetBackend(nullptr);
    ASSERT_TRUE(shot);

    // Two units above the view's bottom the water shows, halfway down its depth, so somewhat darker than its
    // surface; the best of a few columns, as light ripples cross it here and there.
    const int bottom = shot->Height() - static_cast<int>(2.0f * PIXELS_PER_UNIT);
    const Color deeper{water.r * 0.825f, water.g * 0.825f, water.b * 0.825f, 1};
    float best = 3.0f;
    for (int i = 1; i <= 7; ++i) best = std::min(best, Distance(shot->GetPixel(shot->Width() * i / 8, bottom), deeper));
    EXPECT_LT(best, 0.12f);
    // The sky is painted, not the white of a material whose picture failed to load.
    const Color sky = shot->GetPixel(8, 8);
    EXPECT_GT(Distance(sky, Color::White()), 0.3f);
}

}  // namespace
}  // namespace gromble::test
