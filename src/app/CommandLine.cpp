/*
 * Turns the program's arguments into a CommandLine and reports whether to run, show help or
 * refuse. Parse declares the options through small helpers whose checks both judge a text and
 * store its value, so reading and refusing happen in one place. Problems come back as a message in
 * plain words with the outcome REFUSED. DefaultSaveDir and RandomSeed stand apart from parsing and
 * derive a folder and a 32-bit seed.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "NamedScenes.h"

namespace {

// Whole decimal text only: no "0x10", no octal "010" read as 8, no "1e3", and the same in every locale.
template <class T>
std::optional<T> ReadDecimal(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: \"abc\" and an empty text fail with an error code, while \"12x\"
    // reads as 12 but stops before the end of the text. A number too large for T also sets the
    // error code.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// An option whose text is read by `read`; `read` says why a text is refused, or stores its value and says nothing.
CLI::Option* AddRead(CLI::App& app, const std::string& name, const std::string& description, const char* typeName,
                     std::function<std::string(const std::string&)> read) {
    // The option's own callback is empty because the check has already stored the value. The
    // parser takes a non-empty string from the check as a refusal and an empty one as success.
    return app
        .add_option_function<std::string>(name, [](const std::string&) {}, description)
        ->type_name(typeName)
        ->check(CLI::Validator([read](std::string& text) { return read(text); }, "", ""));
}

CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, const std::string& description, int min,
                            int max, std::function<void(int)> store) {
    // Limits and store are captured by copy, since the check runs during parsing, after this
    // function has returned.
    return AddRead(app, name, description, "N", [=](const std::string& text) -> std::string {
        // Read wider than int so that the range test sees the true value: 3000000000 fits here and
        // is refused against INT_MAX, and the cast below cannot lose anything.
        const auto value = ReadDecimal<long long>(text);
        if (!value || *value < min || *value > max) {
            return Quoted(text) + " is not a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        }
        store(static_cast<int>(*value));
        return {};
    });
}

CLI::Option* AddText(CLI::App& app, const std::string& name, const std::string& description, const char* typeName,
                     std::string& into) {
    // The target is captured by reference and written during parsing, so it must outlive the
    // parse. Only the pointer of typeName is kept, which suits the string literals passed here.
    return AddRead(app, name, description, typeName, [&into, typeName](const std::string& text) -> std::string {
        if (text.empty()) return std::string("\"\" is not a ") + typeName;
        into = text;
        return {};
    });
}

// The parser's words for a value missing or given twice ("--frames: 1 required N missing"), in plain words.
std::string SayMismatch(const std::string& what) {
    // \"--frames: 1 required N missing\" is cut at the colon and becomes \"--frames needs a
    // value\". The later searches start at the colon, so words inside an option's name cannot
    // match, and other wording is passed on unchanged.
    const std::size_t colon = what.find(": ");
    if (colon == std::string::npos) return what;
    const std::string option = what.substr(0, colon);
    if (what.find("missing", colon) != std::string::npos) return option + " needs a value";
    if (what.find("received", colon) != std::string::npos) return option + " is given more than once";
    return what;
}

}  // namespace

std::string CommandLine::DefaultSaveDir() {
    // A variable that is set but empty counts as unset; otherwise the path would begin at the file
    // system's root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/gromble";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/gromble";
    }
    // With neither variable usable, the folder is relative to the directory the program was
    // started in.
    return "gromble-save";
}

std::uint32_t CommandLine::RandomSeed(std::uint64_t seed) {
    // Folds the upper half into the lower, so both halves affect the result: 4294967298 has 1
    // above and 2 below and gives 3. Seeds below 2^32 come through unchanged.
    return static_cast<std::uint32_t>(seed ^ (seed >> 32));
}

// Fills out while the arguments are being read, so after REFUSED it may hold some of the new
// values; use it only after RUN. The message is written for HELP and REFUSED alone.
CommandLine::Outcome CommandLine::Parse(int argc, const char* const* argv, CommandLine& out, std::string& message) {
    CLI::App app("Gromble: a side-scrolling endless runner. Without options it opens a 1280x720 window; the mouse\n"
                 "is the touch screen, Escape the back key, F1 the menu key, and Space, Down and Right a tap, a\n"
                 "swipe down and a swipe right. The arrows and WASD steer the test scenes; F3 switches the debug\n"
                 "outlines.",
                 "gromble");
    app.footer(
        "A script holds timed inputs, one a line, with seconds counted from the start of the run:\n"
        "  <seconds> tap | swipe <up|down|left|right> | drag <up|down> | back | press <UI object path> | quit\n"
        "  <seconds> axis <x> <y>  (the steering axes of the test scenes, each -1 to 1, held until changed)\n"
        "Blank lines and lines starting with '#' are skipped. data/Scripts holds a few. At exit a scripted run\n"
        "prints one line on standard output: frames, game time, distance, medals, deaths, where the game\n"
        "stood (end=) and what stopped it (stop=); the same seed and script give the same line.\n"
        "Exit codes: 0 after a normal quit, 1 when the run fails (a screenshot that cannot be written),\n"
        "2 for a refused option, script or data folder.");
    app.get_formatter()->column_width(34);

    AddText(app, "--data", "The game's data folder (default: the data/ folder of this checkout)", "DIR", out.dataDir);
    AddText(app, "--save-dir", "Where the save and the stored preferences live\n"
            "(default: $XDG_DATA_HOME/gromble, else ~/.local/share/gromble)", "DIR", out.saveDir);
    app.add_flag("--headless", out.headless, "No window and no sound device; every frame lasts 1/60 s");
    AddRead(app, "--seed", "Seeds the game's one random generator (any 64-bit number),\n"
            "so a headless run repeats frame by frame", "N", [&out](const std::string& text) -> std::string {
        // Unsigned comes first to cover the upper half of the 64-bit range, which a signed read
        // would refuse. A text with a minus sign fails there and is read as signed: \"-1\" becomes
        // 18446744073709551615, while \"-0\" is refused because it is not below 0.
        if (const auto value = ReadDecimal<std::uint64_t>(text)) {
            out.seed = *value;
        } else if (const auto negative = ReadDecimal<std::int64_t>(text); negative && *negative < 0) {
            out.seed = static_cast<std::uint64_t>(*negative);
        } else {
            return Quoted(text) + " is not a whole number that fits 64 bits";
        }
        return {};
    });
    CLI::Option* frames = AddWholeNumber(app, "--frames", "Quit after N frames", 1, INT_MAX,
                                         [&out](int value) { out.frames = value; });
    CLI::Option* seconds = AddRead(app, "--seconds", "Quit after S seconds of game time", "S",
                                   [&out](const std::string& text) -> std::string {
        const auto value = ReadDecimal<double>(text);
        // The finite test is needed because the number reader accepts \"inf\" and \"nan\" for a
        // double. \"0.5\" passes; \"0\" and \"-2\" do not.
        if (!value || !std::isfinite(*value) || *value <= 0.0) {
            return Quoted(text) + " is not a number of seconds above 0";
        }
        out.seconds = *value;
        return {};
    });
    frames->excludes(seconds);
    AddText(app, "--script", "Plays the timed inputs of FILE (see below)", "FILE", out.scriptFile);
    app.add_flag("--log", out.log, "Prints the whole log, not only warnings and errors\n(also GROMBLE_LOG=1)");
    CLI::Option* screenshot = AddText(app, "--screenshot", "Writes the picture of the frame --at-frame names\n"
                                      "to FILE as PNG, then quits", "FILE", out.screenshotFile);
    CLI::Option* atFrame = AddWholeNumber(app, "--at-frame", "The frame --screenshot takes", 1, INT_MAX,
                                          [&out](int value) { out.screenshotFrame = value; });
    // A need works in one direction only, so it is declared from both sides: neither the file nor
    // the frame number is accepted alone.
    screenshot->needs(atFrame);
    atFrame->needs(screenshot);
    AddWholeNumber(app, "--width", "The screen's width in pixels (default 1280);\n"
                   "a window larger than the display is fitted to it", 1, MAX_WINDOW_SIDE, [&out](int value) { out.width = value; });
    AddWholeNumber(app, "--height", "The screen's height in pixels (default 720)", 1, MAX_WINDOW_SIDE,
                   [&out](int value) { out.height = value; });
    AddText(app, "--device-model", "The device model the quality profile is looked up for", "NAME", out.deviceModel);
    app.add_flag("--debug-draw", out.debugDraw, "Draws the physics outlines and the tutorial markers over the game\n"
                 "(F3 in the window switches them)");
    AddRead(app, "--scene", "Opens a test scene in place of the game:\n" + DescribeNamedScenes(), "NAME",
            [&out](const std::string& text) -> std::string {
        // An unknown name is refused during parsing, with the list of valid ones, so a scene
        // stored here has been found by FindNamedScene.
        if (!FindNamedScene(text)) return Quoted(text) + " is not a scene; the scenes are " + NamedSceneNames();
        out.scene = text;
        return {};
    });

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        message = app.help();
        // The order of the handlers matters: help and mismatch are both kinds of ParseError, so
        // the general handler must come last or it would take them too.
        return Outcome::HELP;
    } catch (const CLI::ArgumentMismatch& error) {
        message = SayMismatch(error.what());
        return Outcome::REFUSED;
    } catch (const CLI::ParseError& error) {
        message = error.what();
        return Outcome::REFUSED;
    }
    return Outcome::RUN;
}
