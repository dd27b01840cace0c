#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace gromble::test {

// What one of our command-line tools answered when run in-process.
struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a tool's entry point (int Run(args, out, err)) with its name in front of the arguments, as a shell would.
template <class Entry>
ToolResult RunTool(Entry entry, const char* name, std::vector<std::string> args) {
    args.insert(args.begin(), name);
    std::ostringstream out, err;
    ToolResult result;
    result.status = entry(args, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

}  // namespace gromble::test
