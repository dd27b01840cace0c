#include "engine/platform/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

bool EnabledFromEnvironment() {
    const char* value = std::getenv("GROMBLE_LOG");
    return value != nullptr && std::strcmp(value, "") != 0 && std::strcmp(value, "0") != 0;
}

std::atomic<bool>& Enabled() {
    static std::atomic<bool> enabled{EnabledFromEnvironment()};
    return enabled;
}

// Lines can come from the online library's worker threads; one lock keeps them whole.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CaptureSink() {
    static Log::Sink sink;
    return sink;
}

}  // namespace

void Log::SetEnabled(bool enabled) { Enabled() = enabled; }
bool Log::IsEnabled() { return Enabled(); }

void Log::Info(std::string_view line) { Write(Level::INFO, line); }
void Log::Warning(std::string_view line) { Write(Level::WARNING, line); }
void Log::Error(std::string_view line) { Write(Level::ERROR, line); }

void Log::Write(Level level, std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (CaptureSink()) CaptureSink()(level, line);
    if (!Enabled()) return;
    const char* prefix = level == Level::ERROR ? "error: " : level == Level::WARNING ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetCaptureSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CaptureSink());
    CaptureSink() = std::move(sink);
    return previous;
}

}  // namespace engine
