#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace gromble::test {

// A virtual X server for window tests: started on a free display number, stopped (and its files removed)
// when this goes. Available() is false when no server could be started at all.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // One display for the whole test program, started on first use, with SDL set to the software renderer
    // and no sound card so that pictures are exact and tests quiet. It stops when the program ends.
    static XvfbDisplay& ForWindowTests();

    bool Available() const { return pid > 0; }
    // Runs a window test's body in a child process and says whether it passed. The window libraries keep
    // memory to the end of the process, which the leak checker would blame on the test; a child leaving by
    // _exit is not checked.
    static bool RunInChild(const std::function<void()>& body);
    const std::string& Name() const { return name; }
    const std::string& Problem() const { return problem; }

private:
    pid_t pid = -1;
    std::string name;
    std::string problem;
    std::string previousDisplay;
    bool hadDisplay = false;
};

}  // namespace gromble::test
