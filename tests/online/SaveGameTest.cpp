// Saves kept by the library: stored whole and atomically under the data path, names kept inside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
    EXPECT_FALSE(std::filesystem::exists(folder / "gromble.sav.tmp"));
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
    EXPECT_FALSE(std::filesystem::exists(folder / "gromble.sav.tmp"));
}

TEST_F(SaveGameTest, MissingSaveOrDataPathIsAnError) {
    std::string data;
    int32_t size = 0;
    EXPECT_NE(SaveGameManager::OLCB_LoadGame("never-written.sav", data, size), 0);
    StandIn::Reset();  // no data path set
    EXPECT_NE(SaveGameManager::OLCB_SaveGame("gromble.sav", "x", 1), 0);
}
