/*
 * Turns a tool's arguments into a status or leave to go on, and switches the log on around its
 * work.
 */
#include "common/ToolRun.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "engine/platform/Log.h"

namespace tools {

std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<const char*> argv;
    // The pointers borrow from args, which stays unchanged during the parse.
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    if (argv.empty()) argv.push_back(app.get_name().c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        // CLI11 reports help as an exception too, with exit code 0.
        return app.exit(e, out, err) == 0 ? EXIT_OK : EXIT_USAGE;
    }
    return std::nullopt;
}

int WithLog(bool log, const std::function<int()>& work) {
    const bool wasLogging = engine::Log::IsEnabled();
    if (log) engine::Log::SetEnabled(true);
    const int status = work();
    engine::Log::SetEnabled(wasLogging);
    return status;
}

}  // namespace tools
