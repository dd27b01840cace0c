/*
 * Builds one shell command, runs it through a pipe and returns its merged output with the exit
 * code. The program and its arguments are quoted word by word, while the environment goes in raw
 * so that the shell reads it as assignments.
 */
#include "GameProcess.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "TestPaths.h"

namespace gromble::test {
namespace {

std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote
    // and reopens them.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string GamePath() { return BinaryDir() + "/bin/gromble"; }

GameRun RunGame(const std::vector<std::string>& arguments, const std::string& environment) {
    std::string command = environment + " " + ShellQuoted(GamePath());
    for (const std::string& word : arguments) command += " " + ShellQuoted(word);
    command += " 2>&1";
    GameRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) result.output += buffer.data();
    const int status = pclose(pipe);
    // Without a normal exit the code is -1, as when the pipe could not be opened.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::size_t InOrder(const std::string& text, std::initializer_list<const char*> parts) {
    std::size_t at = 0;
    for (const char* part : parts) {
        at = text.find(part, at);
        if (at == std::string::npos) return at;
    }
    return at;
}

}  // namespace gromble::test
