#include <gtest/gtest.h>

#include <filesystem>

// The build and the test runner are wired together: the data folder the tests read is the game's own.
TEST(Build, DataFolderIsTheGamesOwn) {
    EXPECT_TRUE(std::filesystem::is_directory(GROMBLE_DATA_DIR));
}
