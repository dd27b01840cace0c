#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/TouchSynthesizer.h"
#include "engine/scene/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/DebugLines.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderPipeline.h"

namespace engine {
namespace {

// The longest frame the clock reports: a window dragged or a debugger stop must not fling the game ahead.
constexpr float MAX_FRAME_TIME = 0.25f;

// The steering keys, each an arrow and its WASD twin, for the axes.
SdlBackend::SteerKey SteerKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: case SDLK_a: return SdlBackend::SteerKey::LEFT;
        case SDLK_RIGHT: case SDLK_d: return SdlBackend::SteerKey::RIGHT;
        case SDLK_UP: case SDLK_w: return SdlBackend::SteerKey::UP;
        case SDLK_DOWN: case SDLK_s: return SdlBackend::SteerKey::DOWN;
        default: return SdlBackend::SteerKey::NONE;
    }
}

// SDL's own messages belong in the game's log, not on the player's terminal.
void RouteSdlMessagesToTheLog() {
    SDL_LogSetOutputFunction(
        [](void*, int, SDL_LogPriority, const char* message) { Log::Info(std::string("[SDL] ") + message); },
        nullptr);
}

// The window size asked for, shrunk to the display's usable area with its shape kept when it does not fit.
// The game still renders at the size asked for; the window shows it scaled.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    if (width <= usable.w && height <= usable.h) return;
    const double scale = std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
    const int fittedWidth = std::max(1, static_cast<int>(width * scale));
    const int fittedHeight = std::max(1, static_cast<int>(height * scale));
    Log::Warning("[Window] " + std::to_string(width) + "x" + std::to_string(height) + " does not fit the " +
                 std::to_string(usable.w) + "x" + std::to_string(usable.h) + " display; the window shows it at " +
                 std::to_string(fittedWidth) + "x" + std::to_string(fittedHeight));
    width = fittedWidth;
    height = fittedHeight;
}

}  // namespace

SdlBackend::SdlBackend(const Options& opts) : options(opts) {}

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& options) {
    RouteSdlMessagesToTheLog();
    {
        // Display drivers that are tried and not found complain on standard error (a Wayland client without a
        // runtime folder); whether there is a display is the game's to say, in one line.
        Log::QuietLibraries quiet;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Warning(std::string("[Window] No display, running headless: ") + SDL_GetError());
            return nullptr;
        }
    }
    // SDL falls back to drivers that draw nowhere; without a real display the game is better off headless,
    // unless someone asked for such a driver by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
        Log::Warning("[Window] No display, running headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    int windowWidth = std::max(1, options.width);
    int windowHeight = std::max(1, options.height);
    FitToDisplay(windowWidth, windowHeight);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    {
        Log::QuietLibraries quiet;  // graphics drivers probe and complain too
        backend->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           windowWidth, windowHeight, flags);
        if (backend->window != nullptr) {
            backend->sdlRenderer = SDL_CreateRenderer(
                backend->window, -1, SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
            if (backend->sdlRenderer == nullptr) {
                backend->sdlRenderer =
                    SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            }
        }
    }
    if (backend->window == nullptr) {
        Log::Warning(std::string("[Window] No window, running headless: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    if (backend->sdlRenderer == nullptr) {
        Log::Warning(std::string("[Window] No renderer, running headless: ") + SDL_GetError());
        SDL_DestroyWindow(backend->window);
        backend->window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    backend->renderer = std::make_unique<SdlRenderer>(backend->sdlRenderer);
    // The game renders at the Screen's size; the window shows it scaled however the player sizes it.
    Screen::SetResolution(std::max(1, options.width), std::max(1, options.height), false);
    backend->FollowScreenAndDevice();
    if (options.audio) {
        if (auto device = SdlAudioDevice::Open()) AudioSystem::Instance().UseDevice(std::move(device));
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(backend->window)), &mode) == 0 &&
        mode.refresh_rate > 0) {
        backend->refreshRate = mode.refresh_rate;
    }
    Screen::SetRefreshRate(backend->refreshRate);
    backend->frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    backend->startCounter = backend->lastCounter = SDL_GetPerformanceCounter();
    Log::Info(std::string("[Window] ") + std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height()) +
              " on " + SDL_GetCurrentVideoDriver() + " with " + backend->RendererName());
    return backend;
}

SdlBackend::~SdlBackend() {
    // The sound device goes with the window that opened it; voices keep their timing on the null device.
    if (options.audio && AudioSystem::Instance().Device().Name() == std::string("sdl")) {
        AudioSystem::Instance().UseDevice(nullptr);
    }
    renderer.reset();
    Fonts::ShutDown();
    if (sdlRenderer != nullptr) SDL_DestroyRenderer(sdlRenderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* SdlBackend::RendererName() const {
    SDL_RendererInfo info;
    if (sdlRenderer != nullptr && SDL_GetRendererInfo(sdlRenderer, &info) == 0) return info.name;
    return "none";
}

void SdlBackend::FollowScreenAndDevice() {
    if (Screen::Width() != logicalWidth || Screen::Height() != logicalHeight) {
        logicalWidth = std::max(1, Screen::Width());
        logicalHeight = std::max(1, Screen::Height());
        SDL_RenderSetLogicalSize(sdlRenderer, logicalWidth, logicalHeight);
    }
    if (!options.followDevice) return;
    const bool vsync = Device::VSyncCount() > 0;
    if (vsync != options.vsync) SetVSync(vsync);
    vsyncCount = std::max(1, Device::VSyncCount());
    // The platform's default rate, as on the phones the game was made for, is 60.
    options.targetFrameRate = Device::TargetFrameRate() > 0 ? Device::TargetFrameRate() : 60;
}

void SdlBackend::SetVSync(bool on) {
    options.vsync = on;
    SDL_RenderSetVSync(sdlRenderer, on ? 1 : 0);
}

double SdlBackend::Realtime() const {
    if (options.fixedFrameTime > 0.0f) return fixedRealtime;
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter) / frequency;
}

float SdlBackend::BeginFrame() {
    FollowScreenAndDevice();
    if (options.fixedFrameTime > 0.0f) {
        fixedRealtime += options.fixedFrameTime;
        return options.fixedFrameTime;
    }
    // Without vertical sync, wait out the rest of the frame the target rate allows.
    // With vertical sync the display paces the frames; where it cannot (a virtual display, a driver that
    // ignores the request) the refresh rate caps them, so the game never spins faster than it could show.
    const int rate = options.vsync ? refreshRate / std::max(1, vsyncCount) : options.targetFrameRate;
    if (rate > 0) {
        const double period = 1.0 / rate;
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter) / frequency;
        if (elapsed < period - 0.002) SDL_Delay(static_cast<Uint32>((period - elapsed) * 1000.0 - 1.0));
        while ((elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastCounter) / frequency) < period) {
        }
    }
    const unsigned long long now = SDL_GetPerformanceCounter();
    const float delta = static_cast<float>(static_cast<double>(now - lastCounter) / frequency);
    lastCounter = now;
    return std::clamp(delta, 1e-4f, MAX_FRAME_TIME);
}

void SdlBackend::Drain() {
    // Mouse positions arrive in the Screen's pixels (the renderer's logical size), y down.
    const int height = Screen::Height();
    TouchSynthesizer& strokes = TouchSynthesizer::Instance();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !inBackground) {
                    inBackground = true;
                    applicationEvents.push_back(ApplicationEvent::PAUSE);
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && inBackground) {
                    inBackground = false;
                    applicationEvents.push_back(ApplicationEvent::RESUME);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Keys let go in another window never come back as releases here. With none held the
                    // axes are left alone: a script may be steering.
                    for (bool& held : steerHeld) {
                        steerChanged = steerChanged || held;
                        held = false;
                    }
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && !mouseDown) {
                    mouseDown = true;
                    mousePosition = lastMousePosition = {static_cast<float>(event.button.x),
                                                         static_cast<float>(height - event.button.y)};
                    mousePhase = TouchPhase::BEGAN;
                    mouseEvent = true;
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown) {
                    mousePosition = {static_cast<float>(event.motion.x), static_cast<float>(height - event.motion.y)};
                    if (mousePhase != TouchPhase::BEGAN) mousePhase = TouchPhase::MOVED;
                    mouseEvent = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    mousePosition = {static_cast<float>(event.button.x), static_cast<float>(height - event.button.y)};
                    // A click within one frame still reports its start before its end.
                    if (mousePhase == TouchPhase::BEGAN && mouseEvent) {
                        strokes.Stroke(lastMousePosition, mousePosition, 0.0f);
                        mouseEvent = false;
                        mousePhase = TouchPhase::STATIONARY;
                        break;
                    }
                    mousePhase = TouchPhase::ENDED;
                    mouseEvent = true;
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat != 0) break;
                SetSteerKey(event.key.keysym.sym, true);
                // The shortcuts play the strokes a finger makes, timed in real time like the script's, so that
                // a swipe lasts long enough to be one at any refresh rate.
                switch (event.key.keysym.sym) {
                    case SDLK_ESCAPE: pendingKeys.push_back({Key::BACK, true}); break;
                    case SDLK_F1: pendingKeys.push_back({Key::MENU, true}); break;
                    case SDLK_F5: pendingKeys.push_back({Key::SAVE, true}); break;
                    case SDLK_SPACE: strokes.Tap(); break;
                    case SDLK_DOWN: strokes.Swipe(TouchSynthesizer::Direction::DOWN); break;
                    case SDLK_RIGHT: strokes.Swipe(TouchSynthesizer::Direction::RIGHT); break;
                    case SDLK_F3: DebugLines::Toggle(); break;
                    default: break;
                }
                break;
            case SDL_KEYUP:
                SetSteerKey(event.key.keysym.sym, false);
                switch (event.key.keysym.sym) {
                    case SDLK_ESCAPE: pendingKeys.push_back({Key::BACK, false}); break;
                    case SDLK_F1: pendingKeys.push_back({Key::MENU, false}); break;
                    case SDLK_F5: pendingKeys.push_back({Key::SAVE, false}); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void SdlBackend::SetSteerKey(int key, bool down) {
    const SteerKey steer = SteerKeyOf(key);
    if (steer == SteerKey::NONE) return;
    steerHeld[static_cast<std::size_t>(steer)] = down;
    steerChanged = true;
}

Backend::ApplicationEvent SdlBackend::PollApplicationEvent() {
    Drain();
    if (applicationEvents.empty()) return ApplicationEvent::NONE;
    const ApplicationEvent next = applicationEvents.front();
    applicationEvents.erase(applicationEvents.begin());
    return next;
}

void SdlBackend::PollInput() {
    Drain();
    for (const auto& [key, down] : pendingKeys) {
        if (down) {
            Input::PressKey(key);
        } else {
            Input::ReleaseKey(key);
        }
    }
    pendingKeys.clear();
    if (steerChanged) {
        steerChanged = false;
        const auto held = [this](SteerKey key) { return steerHeld[static_cast<std::size_t>(key)] ? 1.0f : 0.0f; };
        Input::SetAxis(Input::HORIZONTAL, held(SteerKey::RIGHT) - held(SteerKey::LEFT));
        Input::SetAxis(Input::VERTICAL, held(SteerKey::UP) - held(SteerKey::DOWN));
    }
    // The held mouse reports every frame: began, moved or stationary, then ended once.
    if (mouseDown || mouseEvent) {
        Touch touch;
        touch.fingerId = 0;
        touch.phase = mouseEvent ? mousePhase : TouchPhase::STATIONARY;
        touch.position = mousePosition;
        touch.deltaPosition = touch.phase == TouchPhase::BEGAN ? Vector2{} : mousePosition - lastMousePosition;
        touch.timestamp = Realtime();
        lastMousePosition = mousePosition;
        Input::AddTouch(touch);
        mouseEvent = false;
        mousePhase = TouchPhase::STATIONARY;
    }
}

void SdlBackend::Render(Engine& engine) {
    (void)engine;
    RenderPipeline::Instance().RenderFrame();
}

void SdlBackend::Present() {
    // The list is complete only now: OnPostRender passes were added after the cameras.
    renderer->Execute(RenderPipeline::Instance().Frame());
    ++presentedFrames;
    if (!options.screenshotPath.empty() && Time::FrameCount() >= options.screenshotFrame && !screenshotWritten) {
        std::shared_ptr<Texture> picture = renderer->ReadScreen();
        const std::string png = picture ? picture->EncodePng() : "";
        screenshotWritten = !png.empty() && DiskFile::WriteAtomically(options.screenshotPath, png);
        if (!screenshotWritten) Log::Error("[Window] Cannot write the screenshot " + options.screenshotPath);
        quit = true;
    }
    SDL_RenderPresent(sdlRenderer);
    if (presentedFrames % 600 == 0) renderer->CollectGarbage();
}

std::shared_ptr<Texture> SdlBackend::ReadScreen() { return renderer->ReadScreen(); }

void SdlBackend::UpdateAudio(float unscaledDelta) { AudioSystem::Instance().Advance(unscaledDelta); }

}  // namespace engine
