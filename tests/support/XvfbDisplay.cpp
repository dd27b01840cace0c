/*
 * Runs an Xvfb server as a child process and points DISPLAY at it for as long as the object lives.
 * The constructor tries display numbers until the socket exists and the lock file names its own
 * child, and only then sets the pid that marks the display as available. Window test bodies run in
 * forked children, whose exit status carries the gtest verdict back to the parent.
 */
#include "XvfbDisplay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace gromble::test {
namespace {

bool DisplayTaken(int number) {
    std::error_code error;
    return std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock", error) ||
           std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number), error);
}

// The server's lock file names the process that holds the display: ours only when it is our child, so two test
// processes that pick the same free number at once never both take the one server that won.
bool HeldBy(int number, pid_t server) {
    std::FILE* lock = std::fopen(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), "r");
    if (lock == nullptr) return false;
    long holder = -1;
    // X servers pad the pid in the lock file with leading blanks, which %ld skips.
    const bool read = std::fscanf(lock, "%ld", &holder) == 1;
    std::fclose(lock);
    return read && holder == static_cast<long>(server);
}

}  // namespace

XvfbDisplay::XvfbDisplay() {
    if (const char* current = std::getenv("DISPLAY")) {
        hadDisplay = true;
        previousDisplay = current;
    }
    // Several test processes run at once: start from a number spread by the process id.
    const int first = 100 + static_cast<int>(getpid() % 400);
    // With process id 1234 the first number is 100 + 34 = 134, then 141, 148 and so on; setting
    // pid ends the loop.
    for (int attempt = 0; attempt < 20 && pid <= 0; ++attempt) {
        const int number = first + attempt * 7;
        if (DisplayTaken(number)) continue;
        const std::string display = ":" + std::to_string(number);
        const pid_t child = fork();
        if (child < 0) {
            problem = "cannot fork";
            return;
        }
        if (child == 0) {
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            // Reached only when execlp fails. 127 is the status the parent reads as a missing
            // Xvfb, and _exit skips the exit handlers copied from the test program.
            _exit(127);
        }
        // Ready once its socket is there; gone if it exited (a display taken meanwhile, or no Xvfb).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool ready = false;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                problem = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed" : "Xvfb exited";
                break;
            }
            std::error_code error;
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number), error) && HeldBy(number, child)) {
                ready = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!ready) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            // A missing program would fail alike at every number; other failures are worth another
            // try.
            if (problem == "Xvfb is not installed") return;
            continue;
        }
        pid = child;
        name = display;
        setenv("DISPLAY", display.c_str(), 1);
    }
    if (pid <= 0 && problem.empty()) problem = "no free display number";
}

XvfbDisplay::~XvfbDisplay() {
    if (pid > 0) {
        // SIGTERM lets the server remove its lock and socket, which SIGKILL would not; the wait
        // then reaps it.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (hadDisplay) {
        setenv("DISPLAY", previousDisplay.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

XvfbDisplay& XvfbDisplay::ForWindowTests() {
    static XvfbDisplay display;
    static const bool configured = [] {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return true;
    }();
    (void)configured;
    return display;
}

bool XvfbDisplay::RunInChild(const std::function<void()>& body) {
    // Text still buffered here would be copied into the child by fork and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit status and so counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace gromble::test
