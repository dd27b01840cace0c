#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FixtureScene.h"
#include "support/XvfbDisplay.h"
#include <SDL.h>

#include "core/GameInputManager.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Input.h"
#include "engine/platform/TouchSynthesizer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/backend/sdl/OffscreenPicture.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/render/Material.h"
#include "engine/render/DebugLines.h"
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

// The fixture's picture against its draw list: at each probe the object on top in the list, and the colour
// the picture shows there; the label's glyphs inside its box and nowhere below it.
void CheckPictureShowsTheList(const Texture& shot, const DrawList& list) {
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
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.object ? probe.object : "background");
        const DrawCommand* top = list.TopmostAt({static_cast<float>(probe.pixel.x), static_cast<float>(probe.pixel.y)});
        ASSERT_NE(top, nullptr);
        if (probe.object != nullptr) {
            EXPECT_EQ(top->object, probe.object);
        } else {
            EXPECT_EQ(top->kind, DrawCommand::Kind::CLEAR);
        }
        const Color seen = shot.GetPixel(probe.pixel.x, probe.pixel.y);
        EXPECT_TRUE(Near(seen, probe.r, probe.g, probe.b)) << seen.r << " " << seen.g << " " << seen.b;
    }

    // The label: white glyph pixels inside its box, and none of that white where no text is drawn.
    const DrawRect box = list.FirstByObject("Label")->Bounds();
    auto whiteIn = [&](DrawRect area) {
        int white = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
                if (Near(shot.GetPixel(x, y), 1, 1, 1)) ++white;
            }
        }
        return white;
    };
    EXPECT_GT(whiteIn(box), static_cast<int>(box.width * box.height * 0.05f));
    EXPECT_EQ(whiteIn({box.x, box.y + 150, box.width, box.height}), 0);
}

// Events as the window would get them from the system.
void Push(SDL_Event event) { EXPECT_EQ(SDL_PushEvent(&event), 1); }
void PushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    Push(event);
}
void PushKey(SDL_Keycode code) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    Push(event);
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

    // A silent window that draws as fast as it can, so a test needs no wall-clock waits.
    static SdlBackend::Options Unpaced() {
        SdlBackend::Options options;
        options.followDevice = false;
        options.vsync = false;
        options.targetFrameRate = 0;
        options.audio = false;
        return options;
    }

    std::unique_ptr<SdlBackend> Open(const SdlBackend::Options& options) {
        auto backend = SdlBackend::Create(options);
        if (backend) Engine::Instance().SetBackend(backend.get());
        return backend;
    }

    void ScreenshotOfTheFixture();
    void FrozenScreenGrey();
    void MouseAndKeys();
    void ShortcutGestures();

    static XvfbDisplay* display;
    HeadlessHarness harness;
};

XvfbDisplay* WindowTest::display = nullptr;

TEST_F(WindowTest, ScreenshotOfTheFixtureShowsWhatTheDrawListSays) {
    EXPECT_TRUE(XvfbDisplay::RunInChild([&] { ScreenshotOfTheFixture(); })) << "see the failures above";
}

void WindowTest::ScreenshotOfTheFixture() {
    // A file of this process's own: the suite also runs whole in one process beside this one, and two writers of
    // one picture path tear each other's temporary file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("gromble_" + std::to_string(::getpid()) + "_render_fixture_screenshot.png");
    std::filesystem::remove(file);
    SdlBackend::Options options = Unpaced();
    options.screenshotPath = file.string();
    options.screenshotFrame = 3;
    auto backend = Open(options);
    ASSERT_TRUE(backend) << "a window must open on the virtual display";
    FixtureScene scene;
    for (int frame = 0; frame < 10 && !Engine::Instance().IsQuitRequested(); ++frame) Engine::Instance().RunFrame();
    EXPECT_TRUE(Engine::Instance().IsQuitRequested());
    ASSERT_TRUE(backend->ScreenshotWritten());
    // The list checked below is the one of the frame the picture shows.
    ASSERT_EQ(Time::FrameCount(), 3);

    const DiskFile::ReadResult png = DiskFile::Read(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(png.Ok());
    auto shot = Texture::FromPng(png.data);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->Width(), 1280);
    ASSERT_EQ(shot->Height(), 720);

    CheckPictureShowsTheList(*shot, RenderPipeline::Instance().Frame());
}

TEST_F(WindowTest, FrozenScreenPassesThroughTheGreyEffect) {
    EXPECT_TRUE(XvfbDisplay::RunInChild([&] { FrozenScreenGrey(); })) << "see the failures above";
}

void WindowTest::FrozenScreenGrey() {
    SdlBackend::Options options = Unpaced();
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

TEST_F(WindowTest, MouseIsTouchZeroAndKeysAreBackMenuAndGestures) {
    EXPECT_TRUE(XvfbDisplay::RunInChild([&] { MouseAndKeys(); })) << "see the failures above";
}

void WindowTest::MouseAndKeys() {
    SdlBackend::Options options = Unpaced();
    // The shortcut strokes are timed in real time: frames of a fixed length make them a fixed number of frames.
    options.fixedFrameTime = 1.0f / 60.0f;
    auto backend = Open(options);
    ASSERT_TRUE(backend);
    const auto push = Push;
    const auto mouse = PushMouse;
    const auto key = PushKey;
    auto frame = [] {
        Engine::Instance().RunFrame();
        return Input::Touches();
    };

    // The X server's own pointer and window events come first; let them pass with the button up.
    for (int i = 0; i < 5; ++i) frame();

    // Press, drag, hold, release: one finger with its phases, y counted up from the bottom.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    auto touches = frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[0].phase, TouchPhase::BEGAN);
    EXPECT_EQ(touches[0].position, (Vector2{100, 620}));
    mouse(SDL_MOUSEMOTION, 130, 90);
    touches = frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::MOVED);
    EXPECT_EQ(touches[0].deltaPosition, (Vector2{30, 10}));
    touches = frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::STATIONARY);
    mouse(SDL_MOUSEBUTTONUP, 130, 90);
    touches = frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::ENDED);
    EXPECT_TRUE(frame().empty());

    key(SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(Input::GetBackKeyDown());
    EXPECT_FALSE(Input::GetMenuKeyDown());
    key(SDLK_F1);
    frame();
    EXPECT_TRUE(Input::GetMenuKeyDown());
    frame();
    EXPECT_FALSE(Input::GetMenuKeyDown());

    // Space taps the centre; Right swipes across it, a record a frame for 0.1 s.
    key(SDLK_SPACE);
    std::vector<Touch> tap;
    for (int i = 0; i < 3; ++i) {
        for (const Touch& t : frame()) tap.push_back(t);
    }
    ASSERT_EQ(tap.size(), 2u);
    EXPECT_EQ(tap[0].phase, TouchPhase::BEGAN);
    EXPECT_EQ(tap[1].phase, TouchPhase::ENDED);
    EXPECT_EQ(tap[1].position, (Vector2{640, 360}));
    key(SDLK_RIGHT);
    std::vector<Touch> swipe;
    for (int i = 0; i < 8; ++i) {
        for (const Touch& t : frame()) swipe.push_back(t);
    }
    ASSERT_EQ(swipe.size(), 7u);
    EXPECT_EQ(swipe.front().phase, TouchPhase::BEGAN);
    EXPECT_EQ(swipe[1].phase, TouchPhase::MOVED);
    EXPECT_EQ(swipe.back().phase, TouchPhase::ENDED);
    EXPECT_GT(swipe.back().position.x, swipe.front().position.x + 100);
    EXPECT_EQ(swipe.back().position.y, swipe.front().position.y);
    EXPECT_NEAR(swipe.back().timestamp - swipe.front().timestamp, 0.1, 1e-6);

    // Escape goes down and, when let go, up.
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.sym = SDLK_ESCAPE;
    key(SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(Input::GetKey(Key::BACK));
    push(up);
    frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::BACK));
    EXPECT_FALSE(Input::GetKey(Key::BACK));

    // The arrows and WASD hold the steering axes while they are down; F3 switches the debug outlines.
    const auto release = [&](SDL_Keycode code) {
        SDL_Event event{};
        event.type = SDL_KEYUP;
        event.key.keysym.sym = code;
        push(event);
    };
    const auto axes = [] { return std::pair(Input::GetAxis(Input::HORIZONTAL), Input::GetAxis(Input::VERTICAL)); };
    EXPECT_EQ(axes(), std::pair(1.0f, 0.0f)) << "Right is still down from its swipe";
    release(SDLK_RIGHT);
    frame();
    EXPECT_EQ(axes(), std::pair(0.0f, 0.0f));
    key(SDLK_a);
    key(SDLK_UP);
    frame();
    EXPECT_EQ(axes(), std::pair(-1.0f, 1.0f));
    key(SDLK_RIGHT);
    frame();
    EXPECT_EQ(axes(), std::pair(0.0f, 1.0f)) << "left and right at once cancel";
    release(SDLK_a);
    release(SDLK_UP);
    frame();
    EXPECT_EQ(axes(), std::pair(1.0f, 0.0f));
    key(SDLK_s);
    release(SDLK_RIGHT);
    frame();
    EXPECT_EQ(axes(), std::pair(0.0f, -1.0f));
    release(SDLK_s);
    frame();
    EXPECT_EQ(axes(), std::pair(0.0f, 0.0f));
    EXPECT_FALSE(DebugLines::IsOn());
    key(SDLK_F3);
    frame();
    EXPECT_TRUE(DebugLines::IsOn());
    key(SDLK_F3);
    frame();
    EXPECT_FALSE(DebugLines::IsOn());
}

TEST_F(WindowTest, KeyShortcutsAndMouseStrokesAreTheGesturesTheyNameAt60And144FramesASecond) {
    EXPECT_TRUE(XvfbDisplay::RunInChild([&] { ShortcutGestures(); })) << "see the failures above";
}

void WindowTest::ShortcutGestures() {
    using Gesture = GameInputManager::EGesture;
    const auto key = PushKey;
    const auto mouse = PushMouse;
    // What goes into the window before each frame of a stroke (frame 0 first); the last frame it feeds.
    struct Stroke {
        const char* what;
        std::function<void(int frame, int frames)> feed;
        Gesture gesture;
    };
    const Stroke strokes[] = {
        {"Space", [&](int f, int) { if (f == 0) key(SDLK_SPACE); }, Gesture::TAP},
        {"Down", [&](int f, int) { if (f == 0) key(SDLK_DOWN); }, Gesture::SWIPE_DOWN},
        {"Right", [&](int f, int) { if (f == 0) key(SDLK_RIGHT); }, Gesture::SWIPE_RIGHT},
        {"a click within a frame",
         [&](int f, int) {
             if (f != 0) return;
             mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
             mouse(SDL_MOUSEBUTTONUP, 640, 360);
         },
         Gesture::TAP},
        // The mouse dragged 3 cm down over a tenth of a second, one motion a frame.
        {"a mouse stroke down",
         [&](int f, int frames) {
             const int travel = static_cast<int>(3.0f * TouchSynthesizer::Instance().DotsPerCentimeter());
             if (f == 0) mouse(SDL_MOUSEBUTTONDOWN, 640, 200);
             if (f >= 1 && f <= frames) mouse(SDL_MOUSEMOTION, 640, 200 + travel * f / frames);
             if (f == frames + 1) mouse(SDL_MOUSEBUTTONUP, 640, 200 + travel);
         },
         Gesture::SWIPE_DOWN},
    };
    for (const float rate : {60.0f, 144.0f}) {
        SdlBackend::Options options = Unpaced();
        options.fixedFrameTime = 1.0f / rate;
        auto backend = Open(options);
        ASSERT_TRUE(backend);
        // The game's own recogniser, one step a frame.
        GameInputManager recogniser;
        for (int i = 0; i < 5; ++i) Engine::Instance().RunFrame();
        const int tenth = static_cast<int>(std::ceil(rate * 0.1f));
        for (const Stroke& stroke : strokes) {
            SCOPED_TRACE(testing::Message() << stroke.what << " at " << rate << " frames a second");
            std::vector<Gesture> seen;
            for (int frame = 0; frame < 60; ++frame) {
                stroke.feed(frame, tenth);
                Engine::Instance().RunFrame();
                recogniser.Run();
                for (int g = 0; g < static_cast<int>(Gesture::COUNT); ++g) {
                    if (recogniser.GetGestureStatus(static_cast<Gesture>(g))) seen.push_back(static_cast<Gesture>(g));
                }
                recogniser.ResetGestures();
                if (frame > tenth + 1 && !TouchSynthesizer::Instance().IsBusy() && !recogniser.IsDragging()) break;
            }
            EXPECT_THAT(seen, ::testing::ElementsAre(stroke.gesture));
        }
        Engine::Instance().SetBackend(nullptr);
    }
}

// The same picture drawn in memory, as a headless run's screenshot is: no display needed.
TEST(OffscreenPictureTest, TheFixtureDrawnInMemoryShowsWhatTheDrawListSays) {
    RenderPipeline::ResetForTests();
    SortingLayers::ResetForTests();
    HeadlessHarness harness;
    FixtureScene scene;
    harness.RunFrames(3);
    auto shot = OffscreenPicture::Draw(RenderPipeline::Instance().Frame(), 1280, 720);
    ASSERT_TRUE(shot);
    CheckPictureShowsTheList(*shot, RenderPipeline::Instance().Frame());
    RenderPipeline::ResetForTests();
}

}  // namespace
}  // namespace gromble::test
