#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace gromble::test {

// What a run of the built game printed and how it ended.
struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs the built game as a player would start it, with these words after its name (and these environment
// settings before it, as a shell writes them), and collects what it printed.
GameRun RunGame(const std::vector<std::string>& arguments, const std::string& environment = "");

// Where the last of these parts first appears in the text, each found after the one before; npos when one is missing
// or out of order (a log that tells a story in order).
std::size_t InOrder(const std::string& text, std::initializer_list<const char*> parts);

// The game's path, for tests that skip when it was not built.
std::string GamePath();

}  // namespace gromble::test
