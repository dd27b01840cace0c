// The start-up switches the engine's informational log off, unless the player asked for it.

#include <gmock/gmock.h>

#include <filesystem>

#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace gromble::test {
namespace {

TEST(StartUpLogTest, TheLogAskedForStaysOnThroughTheStartUpAndIsOffOtherwise) {
    if (!std::filesystem::exists(BinaryDir() + "/bin/gromble")) GTEST_SKIP() << "gromble not built";
    TempFolder folder;
    const std::vector<std::string> run = {"--headless", "--frames", "200", "--save-dir", folder.path.string()};
    struct Case {
        const char* how;
        std::vector<std::string> extra;
        const char* environment;
        bool logged;
    };
    const Case cases[] = {
        {"--log", {"--log"}, "", true},
        {"GROMBLE_LOG=1", {}, "GROMBLE_LOG=1", true},
        {"neither", {}, "GROMBLE_LOG=0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<std::string> arguments = run;
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        const GameRun result = RunGame(arguments, c.environment);
        EXPECT_EQ(result.exitCode, 0);
        // Lines from well after the boot loader switched the log off.
        if (c.logged) {
            EXPECT_THAT(result.output, ::testing::HasSubstr("[Game] Started"));
        } else {
            EXPECT_EQ(result.output, "");
        }
    }
}

}  // namespace
}  // namespace gromble::test
