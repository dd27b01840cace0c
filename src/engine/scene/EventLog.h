#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game did that a test wants to check afterwards: menu pushes, sounds, analytics events, saves,
// preference writes, time-scale changes, platform calls, marketing pointcuts. Subsystems append; nothing reads it
// during a run. It is off until a test (or a trace run) turns it on, so a normal run pays nothing.
class EventLog {
public:
    static constexpr std::string_view MENU = "menu";
    static constexpr std::string_view SOUND = "sound";
    static constexpr std::string_view ANALYTICS = "analytics";
    static constexpr std::string_view SAVE = "save";
    static constexpr std::string_view PREF = "pref";
    static constexpr std::string_view TIME_SCALE = "timeScale";
    static constexpr std::string_view PLATFORM = "platform";
    static constexpr std::string_view POINTCUT = "pointcut";

    struct Entry {
        int frame = 0;
        std::string kind;
        std::string detail;
        bool operator==(const Entry&) const = default;
    };

    static EventLog& Instance();

    void SetRecording(bool on) { recording = on; }
    bool IsRecording() const { return recording; }
    void Record(std::string_view kind, std::string_view detail);

    const std::vector<Entry>& Entries() const { return entries; }
    std::vector<Entry> OfKind(std::string_view kind) const;
    // The details of one kind, in order.
    std::vector<std::string> Details(std::string_view kind) const;
    void Clear() { entries.clear(); }

private:
    bool recording = false;
    std::vector<Entry> entries;
};

}  // namespace engine
