#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The game's log. Lines start with a bracketed source tag ("[UIManager] Push menu ").
// Errors and warnings always reach standard error, one line each ("gromble: error: [Prefs] ..."): a player must
// hear that his preferences were damaged whether or not he asked for the log. Informational lines are printed only
// when the log is on (--log or GROMBLE_LOG=1). A capture sink set by a test sees every line whether printing is on
// or not, so tests can read what happened.
class Log {
public:
    enum class Level { INFO, WARNING, ERROR };
    using Sink = std::function<void(Level, std::string_view)>;

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // The player asked for the log (--log, or GROMBLE_LOG=1 in the environment): it is on, and whatever the game
    // switches off later, it stays on.
    static void SetRequested(bool requested);
    static bool IsRequested();
    // Informational lines off, unless the player asked for them.
    static void SwitchOff();

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(Level level, std::string_view line);

    // Replaces the capture sink (an empty function removes it). Returns the previous one.
    static Sink SetCaptureSink(Sink sink);

    // While one of these lives and the log is off, whatever libraries print straight to standard error (the
    // sound and display drivers' own complaints on a machine without a sound card) goes nowhere; the game's own
    // lines still get through. With the log on, nothing is held back. Main thread; not nested across threads.
    class QuietLibraries {
    public:
        QuietLibraries();
        ~QuietLibraries();
        QuietLibraries(const QuietLibraries&) = delete;
        QuietLibraries& operator=(const QuietLibraries&) = delete;

    private:
        int savedError = -1;
    };
};

}  // namespace engine
