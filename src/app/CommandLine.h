#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the command line asked for. Absent options keep these defaults.
struct CommandLine {
    std::string dataDir;  // empty: the data folder of this checkout
    std::string saveDir;  // empty: $XDG_DATA_HOME/gromble, else ~/.local/share/gromble
    bool headless = false;
    std::optional<std::uint64_t> seed;  // any 64-bit value; negative ones as their two's complement
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string scriptFile;
    bool log = false;
    std::string screenshotFile;
    std::optional<int> screenshotFrame;
    int width = 1280;
    int height = 720;
    std::string deviceModel;
    std::string scene;  // empty: the game; otherwise a name of NamedScenes
    bool debugDraw = false;

    // The largest window side asked for: beyond it no renderer holds a frame.
    static constexpr int MAX_WINDOW_SIDE = 16384;

    enum class Outcome { RUN, HELP, REFUSED };
    // RUN with the options in out; HELP with the help text in message; REFUSED with one line saying which option
    // and value were refused, and why, in message.
    static Outcome Parse(int argc, const char* const* argv, CommandLine& out, std::string& message);

    // Where saves go when --save-dir is not given.
    static std::string DefaultSaveDir();
    // The 32-bit seed of the game's random generator for a 64-bit --seed: the same number for any value that
    // fits 32 bits, so seeded runs recorded with small seeds still repeat.
    static std::uint32_t RandomSeed(std::uint64_t seed);
};
