#pragma once

#include "core/SceneSingleton.h"

// Starts the online facade once during start-up and from then on ticks it at a fixed period of unscaled time,
// passing the period itself as the tick's elapsed time: framework timers count ticks, not wall time. It also
// forwards the application's pause, resume and quit notices to the facade. It lives on a persistent scene object,
// so it keeps ticking across scene loads.
class SkerraAppPravo : public SceneSingleton<SkerraAppPravo> {
public:
    SkerraAppPravo() = default;

    // Starts the facade, then ticks every updateFPS seconds (the boot passes 0.05, despite the name).
    void Boot(float updateFPS);

    // One frame's worth of unscaled time: at most one tick, when the countdown has run out; the overshoot is not
    // carried over.
    void FrameUpdate(float unscaledDeltaTime);

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    bool IsBooted() const { return booted; }

private:
    float UpdatePerSecond = 0.05f;
    float mUpdateTimer = 0.0f;
    bool booted = false;
};
