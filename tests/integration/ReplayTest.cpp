// The shipped input scripts replayed headless: a seed and a script make the same run every time, told in one
// summary line at the end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace gromble::test {
namespace {

namespace fs = std::filesystem;

struct Replay {
    int exitCode = -1;
    std::string summary;          // the "run: ..." line
    std::vector<std::string> log;  // every other line, the save folder's name taken out
};

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(GamePath())) GTEST_SKIP() << "gromble not built";
    }

    // A first start of the game (a save folder of its own, empty) replaying a shipped script.
    Replay Play(const std::string& script, int seed) {
        const std::string saves = (folder.path / ("save" + std::to_string(++runs))).string();
        const std::string file = (fs::path(DataDir()) / "Scripts" / (script + ".txt")).string();
        const GameRun run = RunGame({"--headless", "--log", "--seed", std::to_string(seed), "--save-dir", saves,
                                     "--script", file});
        Replay replay;
        replay.exitCode = run.exitCode;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("run: ", 0) == 0) {
                EXPECT_TRUE(replay.summary.empty()) << "a second summary line: " << line;
                replay.summary = line;
            } else if (line.find(saves) == std::string::npos) {
                replay.log.push_back(line);
            }
        }
        return replay;
    }

    TempFolder folder;
    int runs = 0;
};

TEST_F(ReplayTest, EachShippedScriptPlaysTheSameRunTwice) {
    for (const char* script : {"HoleDeath", "JumpAndSlam", "Dash"}) {
        SCOPED_TRACE(script);
        const Replay first = Play(script, 7);
        const Replay second = Play(script, 7);
        ASSERT_EQ(first.exitCode, 0);
        EXPECT_THAT(first.summary, ::testing::MatchesRegex(
                                       "run: frames=[0-9]+ time=[0-9.]+ distance=[0-9.]+ medals=[0-9]+ deaths=[0-9]+ "
                                       "end=[a-z-]+ stop=quit"));
        EXPECT_EQ(second.summary, first.summary);
        EXPECT_EQ(second.log, first.log);
    }
}

TEST_F(ReplayTest, OnlyAScriptedRunPrintsTheSummary) {
    const GameRun run = RunGame({"--headless", "--seed", "7", "--frames", "30", "--save-dir",
                                 (folder.path / "save").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, ::testing::Not(::testing::HasSubstr("run: ")));
}

}  // namespace
}  // namespace gromble::test
