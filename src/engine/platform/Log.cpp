/*
 * Sends log lines to a capture sink and to standard error, and can silence what libraries print
 * there. Info, Warning and Error all pass through Write, which holds SinkMutex while it calls the
 * sink and prints. QuietLibraries points the standard error descriptor at /dev/null and leaves a
 * duplicate of the real one in QuietedError, where Write finds it until the scope ends.
 */
#include "engine/platform/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace engine {
namespace {

bool EnabledFromEnvironment() {
    const char* value = std::getenv("GROMBLE_LOG");
    return value != nullptr && std::strcmp(value, "") != 0 && std::strcmp(value, "0") != 0;
}

// The environment is read once, at first use; later changes to the variable have no effect.
std::atomic<bool>& Enabled() {
    static std::atomic<bool> enabled{EnabledFromEnvironment()};
    return enabled;
}

std::atomic<bool>& Requested() {
    static std::atomic<bool> requested{EnabledFromEnvironment()};
    return requested;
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

// The real standard error while libraries are kept quiet; -1 when they are not. Guarded by SinkMutex.
int& QuietedError() {
    static int fd = -1;
    return fd;
}

// A write may take only part of the text, so the rest is sent again; after an error it is dropped.
void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void Log::SetEnabled(bool enabled) { Enabled() = enabled; }
bool Log::IsEnabled() { return Enabled(); }

// Clearing the request leaves printing as it is until SwitchOff or SetEnabled changes it.
void Log::SetRequested(bool requested) {
    Requested() = requested;
    if (requested) Enabled() = true;
}
bool Log::IsRequested() { return Requested(); }
void Log::SwitchOff() { Enabled() = Requested().load(); }

void Log::Info(std::string_view line) { Write(Level::INFO, line); }
void Log::Warning(std::string_view line) { Write(Level::WARNING, line); }
void Log::Error(std::string_view line) { Write(Level::ERROR, line); }

void Log::Write(Level level, std::string_view line) {
    std::lock_guard lock(SinkMutex());
    // The sink runs with the lock held, so it must not log or call SetCaptureSink itself.
    if (CaptureSink()) CaptureSink()(level, line);
    if (level == Level::INFO && !Enabled()) return;
    std::string text;
    if (level == Level::ERROR) text = "gromble: error: ";
    if (level == Level::WARNING) text = "gromble: warning: ";
    text.append(line);
    text += '\n';
    // stderr leads to /dev/null now, so the line goes to the saved descriptor.
    if (QuietedError() >= 0) {
        WriteAll(QuietedError(), text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

Log::Sink Log::SetCaptureSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CaptureSink());
    CaptureSink() = std::move(sink);
    return previous;
}

Log::QuietLibraries::QuietLibraries() {
    if (IsEnabled()) return;
    std::lock_guard lock(SinkMutex());
    if (QuietedError() >= 0) return;  // an outer scope already holds them back
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    std::fflush(stderr);
    savedError = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (savedError >= 0 && ::dup2(nowhere, STDERR_FILENO) < 0) {
        ::close(savedError);
        savedError = -1;
    }
    ::close(nowhere);
    QuietedError() = savedError;
}

Log::QuietLibraries::~QuietLibraries() {
    // Only the scope that did the redirecting holds a descriptor; an inner one restores nothing.
    if (savedError < 0) return;
    std::lock_guard lock(SinkMutex());
    std::fflush(stderr);
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);
    QuietedError() = -1;
}

}  // namespace engine
