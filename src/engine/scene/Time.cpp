/*
 * Keeps one set of frame times for the whole program: AdvanceFrame writes it at the start of a
 * frame and the getters read it until the next. A new time scale therefore reaches DeltaTime only
 * with the following AdvanceFrame.
 */
#include "engine/scene/Time.h"

#include <cmath>
#include <string>

#include "engine/scene/EventLog.h"

namespace engine {
namespace {

struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float time = 0.0f;
    float unscaledTime = 0.0f;
    double realtime = 0.0;
    float timeScale = 1.0f;
    int frameCount = 0;
};

Clock& State() {
    static Clock clock;
    return clock;
}

}  // namespace

float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::TimeSinceStart() { return State().time; }
float Time::UnscaledTimeSinceStart() { return State().unscaledTime; }
double Time::RealtimeSinceStartup() { return State().realtime; }
float Time::TimeScale() { return State().timeScale; }
int Time::FrameCount() { return State().frameCount; }

bool Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) return false;
    Clock& c = State();
    // Setting the present scale again succeeds but records no event, so the log holds real
    // changes.
    if (c.timeScale == scale) return true;
    c.timeScale = scale;
    EventLog::Instance().Record(EventLog::TIME_SCALE, std::to_string(scale));
    return true;
}

void Time::AdvanceFrame(float unscaledDelta, double realtime) {
    Clock& c = State();
    ++c.frameCount;
    c.unscaledDeltaTime = unscaledDelta;
    // At scale 0.5 a step of 0.02 becomes 0.01; time grows by that, unscaledTime by the full 0.02.
    c.deltaTime = unscaledDelta * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += unscaledDelta;
    c.realtime = realtime;
}

void Time::ResetForTests() { State() = Clock{}; }

}  // namespace engine
