#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ServiceFixtures.h"
#include "support/TestPaths.h"

using gromble::test::TempFolder;

namespace {

struct Result {
    int exitCode = -1;
    std::string output;
};

// Runs the game with these arguments (saves kept in the test's own folder) and collects what it printed.
Result RunGame(const std::string& arguments, const std::filesystem::path& saveDir) {
    const std::string command = gromble::test::BinaryDir() + "/bin/gromble --save-dir '" + saveDir.string() + "' " +
                                arguments + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

struct AppTest : ::testing::Test {
    TempFolder folder;
    void SetUp() override {
        if (!std::filesystem::exists(gromble::test::BinaryDir() + "/bin/gromble")) GTEST_SKIP() << "gromble not built";
    }
    std::string WriteScript(const std::string& text) {
        const auto file = folder.path / "session.txt";
        std::ofstream(file) << text;
        return file.string();
    }
};

}  // namespace

TEST_F(AppTest, HeadlessRunsTheFramesAskedForAndExitsCleanly) {
    const Result run = RunGame("--headless --frames 600 --log", folder.path / "save");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, ::testing::HasSubstr("Loaded \"boot\""));
    EXPECT_THAT(run.output, ::testing::HasSubstr("Loaded \"game\""));
    EXPECT_THAT(run.output, ::testing::HasSubstr("Quit after 600 frames"));
}

TEST_F(AppTest, ScreenAndDeviceComeFromTheCommandLine) {
    const Result run = RunGame("--headless --frames 1 --log --width 800 --height 480 --device-model sm-g930f",
                               folder.path / "save");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, ::testing::HasSubstr("Screen 800x480, device model \"sm-g930f\""));
}

TEST_F(AppTest, AScriptFeedsInputsAndCanQuit) {
    const Result run = RunGame("--headless --log --script " + WriteScript("0.1 tap\n0.2 press UI/Play\n0.5 quit\n"),
                               folder.path / "save");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The game scene carries the UI: the press reaches its hit test, which finds no such button.
    EXPECT_THAT(run.output, ::testing::HasSubstr("Press \"UI/Play\" refused: there is no object at that path"));
    EXPECT_THAT(run.output, ::testing::HasSubstr("Quit after 30 frames"));
}

TEST_F(AppTest, BadStartsGiveAClearMessageAndExitCodeTwo) {
    const std::pair<std::string, std::string> cases[] = {
        {"--headless --data " + (folder.path / "nowhere").string(), "data folder"},
        {"--headless --script " + WriteScript("1 fly\n"), "line 1: unknown command"},
        {"--headless --script " + (folder.path / "missing.txt").string(), "cannot read"},
        {"--headless --frames ten", "not a valid number"},
        {"--headless --frames 3 --seconds 2", "cannot be used together"},
        {"--headless --wobble", "unknown option --wobble"},
    };
    for (const auto& [arguments, message] : cases) {
        const Result run = RunGame(arguments, folder.path / "save");
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_THAT(run.output, ::testing::HasSubstr(message)) << arguments;
    }
}
