#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// What every development tool shares: one meaning of its exit status and one way of reading its arguments.
namespace tools {

constexpr int EXIT_OK = 0;        // done
constexpr int EXIT_BAD_DATA = 1;  // the data (a file, a table, a database) is wrong
constexpr int EXIT_USAGE = 2;     // the command line is wrong

// Reads args (args[0] is the program's name) with app. None when the tool should go on; otherwise the status
// to exit with: 0 once help was shown, EXIT_USAGE when an argument was wrong (said on err, naming it).
std::optional<int> Parse(CLI::App& app, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Runs work with the game's log printed when asked, leaving it as it was afterwards.
int WithLog(bool log, const std::function<int()>& work);

}  // namespace tools
