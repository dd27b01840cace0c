// The save model end to end through the online framework's save service and the native library's stand-in,
// with the saves on a real disk.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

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
        // Per process too: the suite also runs whole in one process beside the test's own.
        folder = fs::path(gromble::test::BinaryDir()) / "test_saves" /
                 (std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

    // Every file left in the save folder, so a torn write's leftovers show whatever they are named.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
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
    EXPECT_EQ(Names(), std::vector<std::string>{SaveMgr::fileName});
    EXPECT_EQ(Launch().MedalAmount(), 100);
}

// Zero bytes where the save should be (a power cut before the data reached the disk, a damaged card): the
// read cannot be trusted, so the save stays as it is and the session plays on defaults without writing.
TEST_F(OnlineSaveTest, ZeroBytesInTheSaveMakeItUnreadableNotMissing) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"leading zero byte", "\0SaveVersion=38;MedalAmount=500"s},
        {"zero byte inside", "SaveVersion=38;MedalAmount=500\0;IsRated=1"s},
        {"zero byte at the end", "SaveVersion=38;MedalAmount=500\0"s},
        {"nothing but zero bytes", std::string(64, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder / SaveMgr::BACKUP_FILE_NAME);
        std::ofstream(folder / SaveMgr::fileName, std::ios::binary | std::ios::trunc) << c.bytes;

        GameSave& save = Launch();
        EXPECT_EQ(SaveMgr::Instance().LastLoadResult(), SaveMgr::LoadResult::READ_ERROR);
        EXPECT_EQ(save.MedalAmount(), INITIAL_MEDAL);
        save.SetMedalAmount(900);
        EXPECT_FALSE(save.Save());
        EXPECT_EQ(OnDisk(SaveMgr::fileName), c.bytes);
        EXPECT_FALSE(fs::exists(folder / SaveMgr::BACKUP_FILE_NAME));
    }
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
