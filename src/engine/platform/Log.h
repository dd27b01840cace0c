#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The game's log. Lines start with a bracketed source tag ("[UIManager] Push menu ").
// Printing is off by default (--log or GROMBLE_LOG=1 turns it on); a capture sink set by a test sees
// every line whether printing is on or not, so tests can read what happened.
class Log {
public:
    enum class Level { INFO, WARNING, ERROR };
    using Sink = std::function<void(Level, std::string_view)>;

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(Level level, std::string_view line);

    // Replaces the capture sink (an empty function removes it). Returns the previous one.
    static Sink SetCaptureSink(Sink sink);
};

}  // namespace engine
