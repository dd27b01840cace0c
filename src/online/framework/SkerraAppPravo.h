#pragma once

// Starts the online facade once during start-up and from then on ticks it at a fixed period of unscaled time,
// passing the period itself as the tick's elapsed time: framework timers count ticks, not wall time. It also
// forwards the application's pause, resume and quit notices to the facade.
class SkerraAppPravo {
public:
    static SkerraAppPravo& Instance();
    static void ResetForTests();

    // Starts the facade, then ticks every updateFPS seconds (the boot passes 0.05, despite the name).
    void Boot(float updateFPS);

    // One frame: at most one tick, when the countdown has run out; the overshoot is not carried over.
    void FrameUpdate(float unscaledDeltaTime);

    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    bool IsBooted() const { return booted; }

private:
    SkerraAppPravo() = default;

    float UpdatePerSecond = 0.05f;
    float mUpdateTimer = 0.0f;
    bool booted = false;
};
