#pragma once

#include <string>
#include <string_view>

// What a run did, watched after every frame and told in one line when the program ends, so that a replayed
// script can be compared with an earlier replay at a glance:
//   run: frames=720 time=9.200 distance=42.57 medals=3 deaths=1 end=dead stop=quit
// time is the game's scaled time in seconds; distance adds up every run's distance in metres; deaths counts the
// hero's falls from alive to dead; end is where the game stood (boot, menu, running, dead, revive-offer,
// result); stop is what ended the program (quit, frames, seconds, screenshot).
class RunSummary {
public:
    // After every frame.
    void Observe();
    std::string Line(std::string_view stoppedBy) const;

private:
    static std::string EndState();

    bool started = false;
    int medalsAtStart = 0;
    int medals = 0;
    bool heroAlive = false;
    int deaths = 0;
    float lastRunDistance = 0.0f;
    double finishedRunsDistance = 0.0;
};
