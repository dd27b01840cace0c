#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "FixtureScene.h"
#include "XvfbDisplay.h"
#include "engine/DiskFile.h"
#include "engine/Engine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"
#include "support/HeadlessHarness.h"

namespace gromble::test {
namespace {

using namespace engine;

// Pixels of the screen for a world point of the fixture's main camera (72 pixels a unit, origin at the centre).
struct Pixel {
    int x, y;
};
Pixel At(float worldX, float worldY) {
    return {static_cast<int>(640 + worldX * 72), static_cast<int>(360 - worldY * 72)};
}

bool Near(const Color& c, float r, float g, float b) {
    return std::abs(c.r - r) < 0.05f && std::abs(c.g - g) < 0.05f && std::abs(c.b - b) < 0.05f;
}

// Runs a window check in a child process; true when every expectation inside held (failures print as
// usual). The window libraries keep memory to the end of the process (the desktop bus, X drivers), which
// the leak checker would blame on the test; a child leaving by _exit is not checked.
bool RunInChild(const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display = new XvfbDisplay();
        // The software renderer and no sound card keep the pictures exact and the test quiet.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }
    void SetUp() override {
        if (!display->Available()) GTEST_SKIP() << "No X server could be started: " << display->Problem();
        RenderPipeline::ResetForTests();
        SortingLayers::ResetForTests();
    }
    void TearDown() override { RenderPipeline::ResetForTests(); }

    std::unique_ptr<SdlBackend> Open(const SdlBackend::Options& options) {
        auto backend = SdlBackend::Create(options);
        if (backend) Engine::Instance().SetBackend(backend.get());
        return backend;
    }

    void ScreenshotOfTheFixture();
    void FrozenScreenGrey();

    static XvfbDisplay* display;
    HeadlessHarness harness;
};

XvfbDisplay* WindowTest::display = nullptr;

TEST_F(WindowTest, ScreenshotOfTheFixtureShowsWhatTheDrawListSays) {
    EXPECT_TRUE(RunInChild([&] { ScreenshotOfTheFixture(); })) << "see the failures above";
}

void WindowTest::ScreenshotOfTheFixture() {
    const std::filesystem::path file = std::filesystem::path(GROMBLE_BINARY_DIR) / "render_fixture_screenshot.png";
    std::filesystem::remove(file);
    SdlBackend::Options options;
    options.vsync = false;
    options.targetFrameRate = 0;
    options.audio = false;
    options.screenshotPath = file.string();
    options.screenshotFrame = 3;
    auto backend = Open(options);
    ASSERT_TRUE(backend) << "a window must open on the virtual display";
    FixtureScene scene;
    for (int frame = 0; frame < 10 && !Engine::Instance().IsQuitRequested(); ++frame) Engine::Instance().RunFrame();
    EXPECT_TRUE(Engine::Instance().IsQuitRequested());
    ASSERT_TRUE(backend->ScreenshotWritten());

    const DiskFile::ReadResult png = DiskFile::Read(file);
    ASSERT_TRUE(png.Ok());
    auto shot = Texture::FromPng(png.data);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 1280);
    ASSERT_EQ(shot->Height(), 720);

    // Each probe: a point, the object the draw list has on top there, and the colour the picture shows.
    struct Probe {
        Pixel pixel;
        const char* object;
        float r, g, b;
    };
    const Probe probes[] = {
        {At(-4.8f, 1.2f), "RedBox", 1, 0, 0},   {At(-2.2f, 2.0f), "GreenBox", 0, 1, 0},
        {At(3.0f, -2.0f), "Ball", 1, 1, 0},     {At(0.0f, -4.0f), "Rope", 1, 1, 1},
        {At(0.0f, -1.0f), "Badge", 1, 0, 1},    {{20, 20}, nullptr, 0, 0, 0},
    };
    const DrawList& list = RenderPipeline::Instance().Frame();
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.object ? probe.object : "background");
        const DrawCommand* top = list.TopmostAt({static_cast<float>(probe.pixel.x), static_cast<float>(probe.pixel.y)});
        ASSERT_NE(top, nullptr);
        if (probe.object != nullptr) {
            EXPECT_EQ(top->object, probe.object);
        } else {
            EXPECT_EQ(top->kind, DrawCommand::Kind::CLEAR);
        }
        const Color seen = shot->GetPixel(probe.pixel.x, probe.pixel.y);
        EXPECT_TRUE(Near(seen, probe.r, probe.g, probe.b)) << seen.r << " " << seen.g << " " << seen.b;
    }

    // The label: white glyph pixels inside its box, and none of that white where no text is drawn.
    const DrawRect box = list.FirstByObject("Label")->Bounds();
    auto whiteIn = [&](DrawRect area) {
        int white = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
                if (Near(shot->GetPixel(x, y), 1, 1, 1)) ++white;
            }
        }
        return white;
    };
    EXPECT_GT(whiteIn(box), static_cast<int>(box.width * box.height * 0.05f));
    EXPECT_EQ(whiteIn({box.x, box.y + 150, box.width, box.height}), 0);
}

TEST_F(WindowTest, FrozenScreenPassesThroughTheGreyEffect) {
    EXPECT_TRUE(RunInChild([&] { FrozenScreenGrey(); })) << "see the failures above";
}

void WindowTest::FrozenScreenGrey() {
    SdlBackend::Options options;
    options.vsync = false;
    options.targetFrameRate = 0;
    options.audio = false;
    auto backend = Open(options);
    ASSERT_TRUE(backend);
    FixtureScene scene;
    Engine::Instance().RunFrame();
    // Freeze: capture the screen, stop drawing the scene, and show the capture grey.
    auto frozen = RenderPipeline::Instance().CaptureScreen(640, 360);
    scene.mainCamera->cullingMask = 0;
    struct Freezer : Behaviour {
        std::shared_ptr<RenderTexture> texture;
        Material grey{"Grey"};
        Camera* camera = nullptr;
        void OnPostRender() override { RenderPipeline::Instance().Blit(texture, &grey, camera); }
    };
    auto* freezer = scene.mainCamera->Owner().AddComponent<Freezer>();
    freezer->texture = frozen;
    freezer->camera = scene.mainCamera;
    Engine::Instance().RunFrame();
    Engine::Instance().RunFrame();
    auto screen = backend->ReadScreen();
    ASSERT_TRUE(screen);
    // Red through grey: the luminance of pure red, in every channel.
    const Pixel red = At(-4.8f, 1.2f);
    EXPECT_TRUE(Near(screen->GetPixel(red.x, red.y), 0.299f, 0.299f, 0.299f));
    const Pixel ball = At(3.0f, -2.0f);
    EXPECT_TRUE(Near(screen->GetPixel(ball.x, ball.y), 0.886f, 0.886f, 0.886f));
    // The UI camera still draws live, above the pass.
    const Pixel badge = At(0.0f, -1.0f);
    EXPECT_TRUE(Near(screen->GetPixel(badge.x, badge.y), 1, 0, 1));
    RenderTexture::ReleaseTemporary(frozen);
}

}  // namespace
}  // namespace gromble::test
