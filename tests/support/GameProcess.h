#pragma once

#include <string>
#include <vector>

namespace gromble::test {

// What a run of the game program printed and how it ended.
struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs the game as a player would start it, with these words after its name (and these environment settings
// before it), and collects what it printed.
GameRun RunGame(const std::vector<std::string>& arguments, const std::string& environment = "");

}  // namespace gromble::test
