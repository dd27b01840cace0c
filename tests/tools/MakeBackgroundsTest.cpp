/*
 * Runs the background painter's check mode as a separate python3 process and passes when it exits
 * with 0 and reports no differing picture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/TestPaths.h"

namespace {

struct Answer {
    int status = -1;
    std::string out;
};

Answer RunCommand(const std::string& command) {
    Answer answer;
    // Joining stderr to the pipe puts the script's own error messages into the test's failure
    // text.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return answer;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) answer.out += buffer.data();
    const int status = pclose(pipe);
    // A command ended by a signal gives -1, the same as a pipe that never opened, so neither
    // passes for success.
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
}

// The shipped backgrounds are what the painter makes: run it again and nothing differs, no file is stray.
TEST(MakeBackgroundsTest, RegeneratingChangesNothing) {
    const Answer answer = RunCommand("python3 '" + gromble::test::SourceDir() + "/tools/make_backgrounds' --check '" +
                              gromble::test::DataDir() + "'");
    EXPECT_EQ(answer.status, 0) << answer.out;
    EXPECT_THAT(answer.out, ::testing::HasSubstr(" 0 differ"));
}

}  // namespace
