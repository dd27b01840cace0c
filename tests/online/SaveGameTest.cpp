// Saves kept by the library: stored whole and atomically under the data path, names kept inside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "StandInFixture.h"
#include "online/bridge/SaveGameManager.h"

using online_test::OnlineTest;
using online_test::StandIn;

namespace {

class SaveGameTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        folder = online_test::FreshTestFolder("gromble-saves");
        OnlineLibsCBridge::OLCB_SetApplicationDataPath(folder.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        OnlineTest::TearDown();
    }
    std::string OnDisk(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every file left in the save folder, so a write's leftovers show whatever they are named.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path folder;
};

}  // namespace

TEST_F(SaveGameTest, RoundTripKeepsTheWholeTextWhateverLengthWasGiven) {
    const std::string save = "Medal=120;Name=Zoë;Hero=忍者";
    // A length counted in characters is shorter than the bytes; the library must not cut the save to it.
    ASSERT_EQ(SaveGameManager::OLCB_SaveGame("gromble.sav", save, NativeText::CountCharacters(save)), 0);
    EXPECT_EQ(OnDisk("gromble.sav"), save);

    std::string data;
    int32_t size = -1;
    ASSERT_EQ(SaveGameManager::OLCB_LoadGame("gromble.sav", data, size), 0);
    EXPECT_EQ(data, save);
    EXPECT_EQ(size, static_cast<int32_t>(save.size()));
    EXPECT_EQ(Names(), std::vector<std::string>{"gromble.sav"});
}

TEST_F(SaveGameTest, RefusesNamesThatLeaveTheDataPath) {
    for (const char* name : {"../escape.sav", "sub/x.sav", "sub\\x.sav", "..", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_NE(SaveGameManager::OLCB_SaveGame(name, "x", 1), 0);
        std::string data = "untouched";
        int32_t size = 7;
        EXPECT_NE(SaveGameManager::OLCB_LoadGame(name, data, size), 0);
        EXPECT_EQ(data, "untouched");
        EXPECT_EQ(size, 7);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.sav"));
}

TEST_F(SaveGameTest, AFailedWriteKeepsTheOldSave) {
    ASSERT_EQ(SaveGameManager::OLCB_SaveGame("gromble.sav", "old", 3), 0);
    StandIn::FailNextSaveRename();
    EXPECT_NE(SaveGameManager::OLCB_SaveGame("gromble.sav", "new", 3), 0);
    EXPECT_EQ(OnDisk("gromble.sav"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"gromble.sav"});
}

// A link planted where a careless writer would put its temporary file must not redirect the save.
TEST_F(SaveGameTest, PlantedLinksBesideTheSaveAreNeverWrittenThrough) {
    const std::filesystem::path victim = folder.parent_path() / (folder.filename().string() + "-victim");
    std::ofstream(victim) << "precious";
    std::filesystem::create_symlink(victim, folder / "gromble.sav.tmp");

    ASSERT_EQ(SaveGameManager::OLCB_SaveGame("gromble.sav", "Medal=1", 7), 0);
    EXPECT_EQ(OnDisk("gromble.sav"), "Medal=1");
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "gromble.sav.tmp"));
    std::filesystem::remove(victim);
}

TEST_F(SaveGameTest, MissingSaveOrDataPathIsAnError) {
    std::string data;
    int32_t size = 0;
    EXPECT_NE(SaveGameManager::OLCB_LoadGame("never-written.sav", data, size), 0);
    StandIn::Reset();  // no data path set
    EXPECT_NE(SaveGameManager::OLCB_SaveGame("gromble.sav", "x", 1), 0);
}
