// The shipped input scripts replayed headless: a seed and a script make the same run every time, told in one
// summary line at the end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/DiskFile.h"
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

    static std::string ShippedScript(const std::string& name) {
        return (fs::path(DataDir()) / "Scripts" / (name + ".txt")).string();
    }

    // A first start of the game (a save folder of its own, empty unless the preferences are given) replaying a
    // shipped script.
    Replay Play(const std::string& script, int seed, const std::string& prefs = "") {
        return PlayFile(ShippedScript(script), seed, prefs);
    }
    Replay PlayFile(const std::string& file, int seed, const std::string& prefs = "") {
        const std::string saves = (folder.path / ("save" + std::to_string(++runs))).string();
        if (!prefs.empty()) {
            fs::create_directories(saves);
            std::ofstream(fs::path(saves) / "prefs.json") << prefs;
        }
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

// A player who has been taught every lesson: a first launch's lesson would stop the run until he jumped.
constexpr const char* TUTORIALS_DONE = R"({"version": 1, "int": {"IsCompletedStepTutorial": 15}})";

// The hands-off run falls into the opening's hole once: the revive offer passes unanswered and the result stays.
// Pressing on from the result goes home and into the next run, as a player carries on.
TEST_F(ReplayTest, TheHoleScriptDiesOnceAndTheResultLeadsIntoTheNextRun) {
    const Replay hole = Play("HoleDeath", 7, TUTORIALS_DONE);
    ASSERT_EQ(hole.exitCode, 0);
    EXPECT_THAT(hole.summary, ::testing::HasSubstr(" deaths=1 end=result "));

    std::string script = engine::DiskFile::Read(ShippedScript("HoleDeath")).data;
    script.erase(script.find("32 quit"));
    // The result is up by 30 s: the menu's sections and the booster offer come before the opening's hole.
    script += "31 press UI/Menus/MenuResult/ButtonHome\n34 press UI/Menus/MenuMain/ButtonPlay\n36 quit\n";
    const fs::path file = folder.path / "HoleThenNext.txt";
    std::ofstream(file) << script;
    const Replay next = PlayFile(file.string(), 7, TUTORIALS_DONE);
    ASSERT_EQ(next.exitCode, 0);
    std::vector<std::string> story;
    for (const std::string& line : next.log) {
        for (const char* mark : {"[Game] Start run", "Push menu MenuRevive", "Push menu MenuResult", "Push menu MenuMain"}) {
            if (line.find(mark) != std::string::npos) story.push_back(mark);
        }
    }
    EXPECT_THAT(story, ::testing::ElementsAre("Push menu MenuMain", "[Game] Start run", "Push menu MenuRevive",
                                              "Push menu MenuResult", "Push menu MenuMain", "[Game] Start run"));
    EXPECT_THAT(next.summary, ::testing::HasSubstr(" deaths=1 end=running "));
}

TEST_F(ReplayTest, OnlyAScriptedRunPrintsTheSummary) {
    const GameRun run = RunGame({"--headless", "--seed", "7", "--frames", "30", "--save-dir",
                                 (folder.path / "save").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, ::testing::Not(::testing::HasSubstr("run: ")));
}

}  // namespace
}  // namespace gromble::test
