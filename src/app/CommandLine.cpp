#include "CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

// Numbers are read with from_chars so that they mean the same whatever the locale.
template <class T>
bool ReadNumber(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: gromble [--data DIR] [--save-dir DIR] [--headless] [--seed N] [--frames N | --seconds S]\n"
           "               [--script FILE] [--log] [--screenshot FILE --at-frame N] [--width W --height H]\n"
           "               [--device-model NAME]\n";
}

std::string CommandLine::DefaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/gromble";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/gromble";
    }
    return "gromble-save";
}

bool CommandLine::Parse(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        auto value = [&](std::string_view& into) {
            if (i + 1 >= argc) {
                error = std::string(option) + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        auto number = [&](auto& into, auto min) {
            std::string_view text;
            if (!value(text)) return false;
            std::remove_reference_t<decltype(into)> parsed{};
            if (!ReadNumber(text, parsed) || parsed < min) {
                error = std::string(option) + ": \"" + std::string(text) + "\" is not a valid number";
                return false;
            }
            into = parsed;
            return true;
        };
        std::string_view text;
        if (option == "--help" || option == "-h") {
            out.help = true;
        } else if (option == "--headless") {
            out.headless = true;
        } else if (option == "--log") {
            out.log = true;
        } else if (option == "--data") {
            if (!value(text)) return false;
            out.dataDir = text;
        } else if (option == "--save-dir") {
            if (!value(text)) return false;
            out.saveDir = text;
        } else if (option == "--script") {
            if (!value(text)) return false;
            out.scriptFile = text;
        } else if (option == "--screenshot") {
            if (!value(text)) return false;
            out.screenshotFile = text;
        } else if (option == "--device-model") {
            if (!value(text)) return false;
            out.deviceModel = text;
        } else if (option == "--seed") {
            unsigned seed = 0;
            if (!number(seed, 0u)) return false;
            out.seed = seed;
        } else if (option == "--frames") {
            int frames = 0;
            if (!number(frames, 0)) return false;
            out.frames = frames;
        } else if (option == "--seconds") {
            double seconds = 0;
            if (!number(seconds, 0.0)) return false;
            out.seconds = seconds;
        } else if (option == "--at-frame") {
            int frame = 0;
            if (!number(frame, 0)) return false;
            out.screenshotFrame = frame;
        } else if (option == "--width") {
            if (!number(out.width, 1)) return false;
        } else if (option == "--height") {
            if (!number(out.height, 1)) return false;
        } else {
            error = "unknown option " + std::string(option);
            return false;
        }
    }
    if (out.frames && out.seconds) {
        error = "--frames and --seconds cannot be used together";
        return false;
    }
    if (out.screenshotFile.empty() != !out.screenshotFrame) {
        error = "--screenshot and --at-frame go together";
        return false;
    }
    return true;
}
