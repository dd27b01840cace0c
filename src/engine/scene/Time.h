#pragma once

namespace engine {

// The frame clock. Scaled values follow the time scale (0 freezes them); unscaled and real time do not.
// The engine advances it once at the start of every frame.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeSinceStart();
    static float UnscaledTimeSinceStart();
    static double RealtimeSinceStartup();
    static float TimeScale();
    // Refuses a negative or non-finite scale (false). Every change is written to the event log.
    static bool SetTimeScale(float scale);
    // Frames begun so far; 0 before the first frame.
    static int FrameCount();

    static void AdvanceFrame(float unscaledDelta, double realtime);
    static void ResetForTests();
};

}  // namespace engine
