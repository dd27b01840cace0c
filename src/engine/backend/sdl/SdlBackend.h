#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"

#include "engine/backend/Backend.h"
#include "engine/platform/Input.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlRenderer;

// The window backend: a resizable SDL window whose renderer draws each frame's list, the mouse as touch 0,
// Escape as the back key and F1 as the menu key, and Space / Down / Right as a tap, a swipe down and a swipe
// right for players without a touch screen (played by the touch synthesizer). The arrows and WASD hold the
// steering axes of the test scenes, and F3 switches the debug outlines. Frames are paced by vertical sync or by
// the target frame rate.
class SdlBackend : public Backend {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        std::string title = "Gromble";
        // Pacing follows the game's Device settings (vertical sync count, target frame rate) unless a
        // test fixes it here: vsync, and the rate used when vsync is off (0 or less: as fast as possible).
        bool followDevice = true;
        bool vsync = true;
        int targetFrameRate = 60;
        bool hidden = false;       // tests render without showing the window
        bool audio = true;
        // Tests: every frame lasts exactly this long (seconds), unpaced, and real time follows the frames, so
        // what is timed in real time plays the same at any chosen refresh rate. 0: the machine's own clock.
        float fixedFrameTime = 0.0f;
        // Writes the window's picture as PNG at this frame and asks to quit.
        std::string screenshotPath;
        int screenshotFrame = -1;
    };

    // None (with one log line) when no window can be opened, as on a machine without a display.
    static std::unique_ptr<SdlBackend> Create(const Options& options);
    ~SdlBackend() override;

    const char* Name() const override { return "sdl"; }
    float BeginFrame() override;
    double Realtime() const override;
    void PollInput() override;
    void Render(Engine& engine) override;
    void Present() override;
    void UpdateAudio(float unscaledDelta) override;
    // Minimising the window sends the game to the background; restoring it brings it back.
    ApplicationEvent PollApplicationEvent() override;
    bool QuitRequested() const override { return quit; }

    void SetVSync(bool on);
    void SetTargetFrameRate(int framesPerSecond) { options.targetFrameRate = framesPerSecond; }
    // Whether the screenshot asked for was written (false also when none was asked for or it failed).
    bool ScreenshotWritten() const { return screenshotWritten; }
    // The pixels now on the back buffer (tests read what the frame drew).
    std::shared_ptr<class Texture> ReadScreen();
    const char* RendererName() const;

    enum class SteerKey { LEFT, RIGHT, UP, DOWN, NONE };

private:
    explicit SdlBackend(const Options& options);
    void FollowScreenAndDevice();
    // Reads every waiting SDL event into the backend's state; input is handed over in PollInput.
    void Drain();
    // A steering key (an SDL key code) went down or up; others are ignored.
    void SetSteerKey(int key, bool down);

    Options options;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    unsigned long long startCounter = 0;
    unsigned long long lastCounter = 0;
    double frequency = 1.0;
    bool quit = false;
    bool screenshotWritten = false;
    int presentedFrames = 0;
    int refreshRate = 60;
    int vsyncCount = 1;
    int logicalWidth = 0;
    int logicalHeight = 0;

    // The mouse as touch 0.
    bool mouseDown = false;
    bool mouseEvent = false;
    TouchPhase mousePhase = TouchPhase::STATIONARY;
    Vector2 mousePosition;
    Vector2 lastMousePosition;
    // Keys that went down (true) or up since the last input step.
    std::vector<std::pair<Key, bool>> pendingKeys;
    std::array<bool, 4> steerHeld{};
    bool steerChanged = false;
    double fixedRealtime = 0.0;
    std::vector<ApplicationEvent> applicationEvents;
    bool inBackground = false;
};

}  // namespace engine
