#pragma once

namespace engine {

class Engine;

// What the frame needs from the platform: frame timing, input, drawing and audio. The headless backend
// runs on a fixed clock with scripted input and records draws; the window backend measures real frames.
class Backend {
public:
    enum class ApplicationEvent { NONE, PAUSE, RESUME };

    virtual ~Backend() = default;

    virtual const char* Name() const = 0;
    // Seconds since the previous frame, unscaled; called once at the start of every frame.
    virtual float BeginFrame() = 0;
    // Real time since the backend started, in seconds.
    virtual double Realtime() const = 0;
    // Adds this frame's touches and keys to Input (Input has already been cleared for the frame).
    virtual void PollInput() {}
    // Draws the frame by camera; the engine calls OnPostRender hooks right after.
    virtual void Render(Engine& engine) { (void)engine; }
    // Shows the finished frame (after the end-of-frame routines and destruction).
    virtual void Present() {}
    // Advances the audio by a frame's unscaled time.
    virtual void UpdateAudio(float unscaledDelta) { (void)unscaledDelta; }
    // The application went to the background or came back (window focus); asked between frames until NONE.
    virtual ApplicationEvent PollApplicationEvent() { return ApplicationEvent::NONE; }
    // The user closed the window.
    virtual bool QuitRequested() const { return false; }
};

}  // namespace engine
