// The save model end to end through the online framework's save service and the native library's stand-in,
// with the saves on a real disk.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "SaveTestFixture.h"
#include "StartedSaveService.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/framework/SkerraWrapper.h"
#include "support/StandInControl.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using gromble::test::StandInControl;

class OnlineSaveTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        StandInControl::UseBuiltLibrary();
        folder = fs::path(gromble::test::BinaryDir()) / "test_saves" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        OnlineLibsCBridge::OLCB_SetApplicationDataPath(folder.string());
        SaveMgr::ResetForTests(std::make_shared<StartedService>());
    }

    void TearDown() override {
        StandInControl::Reset();
        fs::remove_all(folder);
        SaveTest::TearDown();
    }

    std::string OnDisk(const char* name) const {
        std::ifstream in(folder / name, std::ios::binary);
        if (!in) return "<none>";
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder;
};

// Before the framework has started, the service is not to be used, so a launch then never writes.
TEST_F(OnlineSaveTest, ServiceIsClosedUntilTheFrameworkStarts) {
    SkerraWrapper::ResetForTests();
    SaveMgr::ResetForTests(SaveStorage::OnlineService());
    GameSave& save = Launch();
    EXPECT_EQ(SaveMgr::Instance().LastLoadResult(), SaveMgr::LoadResult::NOT_READY);
    EXPECT_FALSE(save.Save());
    EXPECT_EQ(OnDisk(SaveMgr::fileName), "<none>");
}

TEST_F(OnlineSaveTest, FreshInstallThenNonAsciiSaveRoundTripsThroughTheDisk) {
    GameSave& save = Launch();
    EXPECT_EQ(SaveMgr::Instance().LastLoadResult(), SaveMgr::LoadResult::MISSING);
    EXPECT_EQ(OnDisk(SaveMgr::fileName), "SaveVersion=38");

    save.UnlockCharacter("Ниндзя");
    save.UnlockCharacter("忍者");
    save.SetMedalAmount(321);
    ASSERT_TRUE(save.Save());
    const std::string text = SaveMgr::ConvertDictToString(&SaveMgr::Instance().GetSaveDict());
    EXPECT_EQ(OnDisk(SaveMgr::fileName), text);

    // The library is told the length in bytes, not in characters.
    const auto saves = StandInControl::Calls("OLCB_SaveGame");
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.back()["args"][1], text);
    EXPECT_EQ(saves.back()["args"][2], text.size());

    GameSave& again = Launch();
    EXPECT_EQ(again.MedalAmount(), 321);
    EXPECT_TRUE(again.IsCharacterUnlocked("Ниндзя"));
    EXPECT_TRUE(again.IsCharacterUnlocked("忍者"));
}

TEST_F(OnlineSaveTest, OldVersionIsKeptBesideTheNewSave) {
    const std::string old = "SaveVersion=37;MedalAmount=500";
    std::ofstream(folder / SaveMgr::fileName, std::ios::binary) << old;
    EXPECT_EQ(Launch().MedalAmount(), INITIAL_MEDAL);
    EXPECT_EQ(OnDisk(SaveMgr::fileName), "SaveVersion=38");
    EXPECT_EQ(OnDisk(SaveMgr::BACKUP_FILE_NAME), old);
}

// A kill between writing the new save and renaming it over the old one.
TEST_F(OnlineSaveTest, KillDuringAWriteLeavesTheOldSave) {
    GameSave& save = Launch();
    save.SetMedalAmount(100);
    ASSERT_TRUE(save.Save());
    const std::string before = OnDisk(SaveMgr::fileName);

    save.SetMedalAmount(200);
    StandInControl::FailNextSaveRename();
    EXPECT_FALSE(save.Save());
    EXPECT_EQ(OnDisk(SaveMgr::fileName), before);
    EXPECT_FALSE(fs::exists(folder / (std::string(SaveMgr::fileName) + ".tmp")));
    EXPECT_EQ(Launch().MedalAmount(), 100);
}

TEST_F(OnlineSaveTest, SaveThatCannotBeReadIsLeftAlone) {
    fs::create_directory(folder / SaveMgr::fileName);  // there, but no file the library can read
    fs::path inside = folder / SaveMgr::fileName / "progress";
    std::ofstream(inside) << "keep me";

    GameSave& save = Launch();
    EXPECT_EQ(SaveMgr::Instance().LastLoadResult(), SaveMgr::LoadResult::READ_ERROR);
    EXPECT_FALSE(save.Save());
    EXPECT_TRUE(fs::is_directory(folder / SaveMgr::fileName));
    EXPECT_TRUE(fs::exists(inside));
    EXPECT_FALSE(fs::exists(folder / SaveMgr::BACKUP_FILE_NAME));
}

}  // namespace
