#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/TouchSynthesizer.h"

namespace engine {

// Timed inputs for a headless or a window run, one a line:
//   <seconds> tap | swipe <up|down|left|right> | drag <up|down> | back | press <UI object path> | quit
//   <seconds> axis <x> <y>   (the steering axes "Horizontal" and "Vertical", each -1 to 1, held until changed)
// Seconds count from the start of the run in unscaled time; blank lines and lines starting with '#' are
// ignored. Playing a script adds it as an input source: each event fires in the input step of the first
// frame at or after its time.
class InputScript {
public:
    enum class Command { TAP, SWIPE, DRAG, BACK, PRESS, QUIT, AXIS };

    struct Event {
        double seconds = 0.0;
        Command command = Command::TAP;
        TouchSynthesizer::Direction direction = TouchSynthesizer::Direction::RIGHT;
        std::string path;  // for press
        float axisX = 0.0f;  // for axis
        float axisY = 0.0f;
    };

    // None, with "line N: why" in error, when a line cannot be read.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    const std::vector<Event>& Events() const { return events; }

    // Starts playing this script in the frames to come (replacing a script already playing).
    static void Play(InputScript script);
    static void Stop();
    static bool IsPlaying();

private:
    std::vector<Event> events;
};

}  // namespace engine
