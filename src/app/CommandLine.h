#pragma once

#include <optional>
#include <string>

// What the command line asked for. Absent options keep these defaults.
struct CommandLine {
    std::string dataDir;
    std::string saveDir;  // empty: $XDG_DATA_HOME/gromble, else ~/.local/share/gromble
    bool headless = false;
    std::optional<unsigned> seed;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string scriptFile;
    bool log = false;
    std::string screenshotFile;
    std::optional<int> screenshotFrame;
    int width = 1280;
    int height = 720;
    std::string deviceModel;
    bool help = false;

    // False with a message in error for an unknown option, a missing or malformed value, or a clash.
    static bool Parse(int argc, const char* const* argv, CommandLine& out, std::string& error);
    static const char* Usage();
    // Where saves go when --save-dir is not given.
    static std::string DefaultSaveDir();
};
