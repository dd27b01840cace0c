#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "SpawnerFixture.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/DiskFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "generation/SectionDef.h"
#include "support/XvfbDisplay.h"

namespace gromble::test {
namespace {

using engine::Color;

bool Near(const Color& c, float r, float g, float b) {
    return std::abs(c.r - r) < 0.06f && std::abs(c.g - g) < 0.06f && std::abs(c.b - b) < 0.06f;
}

// The game scene in a window while its camera scrolls past a section laid by hand: what the window reaches is
// there, what it left far behind is gone.
class SpawnWindowScreenshotTest : public SpawnerTest {
protected:
    void SetUp() override {
        const XvfbDisplay& display = XvfbDisplay::ForWindowTests();
        if (!display.Available()) GTEST_SKIP() << "No X server could be started: " << display.Problem();
        SpawnerTest::SetUp();
    }
    void ScrollAndShoot();
};

TEST_F(SpawnWindowScreenshotTest, TheWindowShowsTheSectionItReached) {
    EXPECT_TRUE(XvfbDisplay::RunInChild([&] { ScrollAndShoot(); })) << "see the failures above";
}

void SpawnWindowScreenshotTest::ScrollAndShoot() {
    constexpr int FRAMES = 50;  // one unit a frame, from a view centred on 5 to one centred on 50
    constexpr float PIXELS_PER_UNIT = 32.0f;  // 1280 pixels for the 40 units of the view
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("gromble_" + std::to_string(::getpid()) + "_spawn_window.png");
    std::filesystem::remove(file);
    // Frames of a phone's length, whatever the machine's load: the picture must not depend on it.
    auto backend = engine::SdlBackend::Create({.vsync = false, .targetFrameRate = 0, .audio = false,
                                               .fixedFrameTime = 1.0f / 60.0f,
                                               .screenshotPath = file.string(), .screenshotFrame = FRAMES});
    ASSERT_TRUE(backend) << "a window must open on the virtual display";
    engine::Engine::Instance().SetBackend(backend.get());

    spawner->LoadEnvironment("Jungle");
    spawner->Init();
    spawner->DelayInit();
    Put("Sections/Handmade", R"({"$type": "SectionDef", "width": 40, "objects": [
        {"name": "LaserSmall", "position": [8, 0]}, {"name": "Medal", "position": [14, 2]},
        {"name": "Medal", "position": [15, 2]}, {"name": "Medal", "position": [16, 2]},
        {"name": "Crate", "position": [20, 0]}, {"name": "StaticEnemy", "position": [24, 0]},
        {"name": "LaserLarge", "position": [30, 0]}, {"name": "BigMedal", "position": [34, 3]}]})");
    auto section = SectionDef::Load("Handmade");
    ASSERT_TRUE(section);
    spawner->RegisterSpawnSync(*section, {30, 0}, nullptr);
    // Ground to stand on, until sections bring their own.
    for (float x = -20; x <= 120; x += 4) spawner->SpawnLevelObject("GroundMid2", {x + 2, 0});

    engine::SceneObject* camera = engine::SceneObject::Find("GameCamera");
    ASSERT_NE(camera, nullptr);
    engine::Ref<LevelObject> firstGround = spawner->GetStaticLevelObjectList().First()->value;
    // The view stops at its last place a few frames before the picture, whichever frame the picture takes.
    for (int frame = 1; frame <= FRAMES + 10 && !engine::Engine::Instance().IsQuitRequested(); ++frame) {
        const float centre = static_cast<float>(std::min(frame, FRAMES - 5) + 5);
        camera->GetTransform().SetPosition({centre, 4.5f, 0});
        game->UpdateBound(centre - 20, centre + 20, 15.75f, -6.75f);
        spawner->Run();
        harness.RunFrames(1);
    }
    ASSERT_TRUE(backend->ScreenshotWritten());
    const auto shot = engine::Texture::FromPng(engine::DiskFile::Read(file).data);
    if (const char* keep = std::getenv("GROMBLE_KEEP_SCREENSHOTS")) {
        std::filesystem::copy_file(file, std::filesystem::path(keep) / "spawn_window.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(file);
    ASSERT_TRUE(shot);

    // The view spans x 30 to 70 and y -6.75 to 15.75; a world point's pixel, y down from the top.
    const auto at = [&](float x, float y) {
        return shot->GetPixel(static_cast<int>((x - 30) * PIXELS_PER_UNIT), static_cast<int>((15.75f - y) * PIXELS_PER_UNIT));
    };
    // Where the section put something, its picture covers the sky; between them, the sky shows.
    const auto sky = [](const Color& c) { return Near(c, 0x6f / 255.0f, 0xb4 / 255.0f, 0xe6 / 255.0f); };
    struct Spot {
        const char* what;
        float x, y;
    };
    for (const Spot& spot : {Spot{"a medal", 45, 2}, Spot{"the crate", 50, 0.5f}, Spot{"the ground alien", 54, 0.5f},
                             Spot{"the large laser", 60, 1.6f}, Spot{"the big medal", 64, 3}, Spot{"the ground", 40, -3}}) {
        EXPECT_FALSE(sky(at(spot.x, spot.y))) << spot.what;
    }
    for (const Spot& spot : {Spot{"above the section", 35, 12}, Spot{"between the alien and the laser", 57, 2}}) {
        EXPECT_TRUE(sky(at(spot.x, spot.y))) << spot.what;
    }
    int gold = 0;
    for (float dx = -0.3f; dx <= 0.3f; dx += 0.05f) {
        for (float dy = -0.3f; dy <= 0.3f; dy += 0.05f) {
            const Color c = at(45 + dx, 2 + dy);
            gold += c.r > 0.7f && c.g > 0.45f && c.b < 0.4f ? 1 : 0;
        }
    }
    EXPECT_GT(gold, 40) << "the medal is gold";
    EXPECT_FALSE(firstGround) << "the ground far behind the view was retired";
    EXPECT_EQ(ObjectSpawnerTestPeer::Pending(*spawner).size(), 0u) << "the whole section came within reach";
}

}  // namespace
}  // namespace gromble::test
