/*
 * Keeps an in-memory list of entries, each stamped with the frame count at which it was recorded,
 * and copies out those matching a kind.
 */
#include "engine/scene/EventLog.h"

#include "engine/scene/Time.h"

namespace engine {

EventLog& EventLog::Instance() {
    static EventLog log;
    return log;
}

void EventLog::Record(std::string_view kind, std::string_view detail) {
    // Tested before the strings are built, so a switched-off log allocates nothing; entries
    // already held stay.
    if (!recording) return;
    entries.push_back(Entry{Time::FrameCount(), std::string(kind), std::string(detail)});
}

std::vector<EventLog::Entry> EventLog::OfKind(std::string_view kind) const {
    std::vector<Entry> out;
    for (const auto& e : entries) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

std::vector<std::string> EventLog::Details(std::string_view kind) const {
    std::vector<std::string> out;
    for (const auto& e : entries) {
        if (e.kind == kind) out.push_back(e.detail);
    }
    return out;
}

}  // namespace engine
