/*
 * Checks the cache, which can be written, and the streaming assets, which are only read through
 * Files, each below a folder of its own. Most tests use a fixture that points both into a
 * temporary folder; the last two work without it, because they need the state before any folder is
 * set. Results keep missing, empty and unreadable files apart, and a name that leads out of its
 * folder is refused before it touches the disk.
 */
#include <gtest/gtest.h>

#include "ServiceFixtures.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"

namespace {

using engine::DiskFile;
using engine::Files;
using gromble::test::CapturedLog;
using gromble::test::TempFolder;
namespace fs = std::filesystem;

// The folders and the write interruption are static state shared by all tests in the process, so
// the fixture sets the folders before each test and clears everything after it.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::SetSaveFolder(folder.path / "save");
        Files::SetDataFolder(folder.path / "data");
        // Only the assets folder is made here. The cache folder is left out, so the first
        // WriteCache has to create it along with any subfolder in the name.
        fs::create_directories(Files::StreamingAssetsFolder());
    }
    void TearDown() override {
        // Runs even after a failed ASSERT has ended the test early, so a later test does not find
        // its writes cut short.
        DiskFile::InterruptWritesAfterForTests(std::nullopt);
        Files::ResetForTests();
    }

    TempFolder folder;
};

TEST_F(FilesTest, CacheFilesAreWrittenReadAndDated) {
    // The length is given because the bytes include a zero, where a C string would end. The
    // line-end bytes would also reveal a file opened in text mode.
    const std::string picture("\x89PNG\0\r\n", 7);
    EXPECT_FALSE(Files::CacheExists("avatars/42.png"));
    EXPECT_EQ(Files::ReadCache("avatars/42.png").status, DiskFile::Status::MISSING);
    EXPECT_FALSE(Files::CacheLastWriteTime("avatars/42.png"));

    ASSERT_TRUE(Files::WriteCache("avatars/42.png", picture));
    EXPECT_TRUE(Files::CacheExists("avatars/42.png"));
    const DiskFile::ReadResult read = Files::ReadCache("avatars/42.png");
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.data, picture);
    EXPECT_EQ(Files::CachePath("avatars/42.png"), folder.path / "save/cache/avatars/42.png");

    // The age of a cached picture decides whether it is fetched again: the time must be the file's own.
    const std::chrono::sys_seconds written = std::chrono::sys_days{std::chrono::year{2026} / 12 / 20} + std::chrono::hours{7};
    // The file clock may count from another epoch than the system clock, so the date is converted
    // before it is set.
    fs::last_write_time(*Files::CachePath("avatars/42.png"), std::chrono::file_clock::from_sys(written));
    const auto lastWrite = Files::CacheLastWriteTime("avatars/42.png");
    ASSERT_TRUE(lastWrite);
    // The time read back may carry finer units than the whole seconds that were set, so both are
    // compared in seconds.
    EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(*lastWrite), written);

    ASSERT_TRUE(Files::WriteCache("empty.dat", ""));
    EXPECT_TRUE(Files::ReadCache("empty.dat").Ok());
    EXPECT_TRUE(Files::DeleteCache("avatars/42.png"));
    EXPECT_FALSE(Files::CacheExists("avatars/42.png"));
}

TEST_F(FilesTest, AnInterruptedCacheWriteKeepsTheOldFile) {
    ASSERT_TRUE(Files::WriteCache("record.dat", "old and whole"));
    // The new text is longer than this limit, so the write breaks off partway; it must report
    // failure and leave the old content whole.
    DiskFile::InterruptWritesAfterForTests(3);
    EXPECT_FALSE(Files::WriteCache("record.dat", "new and longer"));
    DiskFile::InterruptWritesAfterForTests(std::nullopt);
    EXPECT_EQ(Files::ReadCache("record.dat").data, "old and whole");
}

TEST_F(FilesTest, StreamingAssetsTellFoundEmptyAndMissingApart) {
    // Also creates the "config" folder on the way, which is read as if it were a file further
    // down.
    DiskFile::WriteAtomically(Files::StreamingAssetsFolder() / "config/online.json", "{\"a\":1}");
    DiskFile::WriteAtomically(Files::StreamingAssetsFolder() / "empty.txt", "");

    const DiskFile::ReadResult found = Files::ReadStreamingAsset("config/online.json");
    EXPECT_EQ(found.status, DiskFile::Status::OK);
    EXPECT_EQ(found.data, "{\"a\":1}");
    const DiskFile::ReadResult empty = Files::ReadStreamingAsset("empty.txt");
    EXPECT_EQ(empty.status, DiskFile::Status::OK);
    EXPECT_EQ(empty.data, "");
    EXPECT_EQ(Files::ReadStreamingAsset("none.txt").status, DiskFile::Status::MISSING);
    EXPECT_EQ(Files::ReadStreamingAsset("config").status, DiskFile::Status::ERROR);  // a folder, not a file
    EXPECT_TRUE(Files::StreamingAssetExists("empty.txt"));
    EXPECT_FALSE(Files::StreamingAssetExists("none.txt"));
}

TEST_F(FilesTest, NamesThatLeaveTheirFolderAreRefused) {
    // Lies above both folders. From save/cache, the name "../../outside.txt" would lead exactly
    // here.
    DiskFile::WriteAtomically(folder.path / "outside.txt", "private");
    fs::create_directories(Files::CacheFolder());
    // Through these links "escape/outside.txt" reaches the file without any ".." in the name, so
    // checking the text of the name is not enough; links must be followed too.
    fs::create_directory_symlink(folder.path, Files::CacheFolder() / "escape");
    fs::create_directory_symlink(folder.path, Files::StreamingAssetsFolder() / "escape");

    CapturedLog log;
    const std::string absolute = (folder.path / "outside.txt").string();
    // The names are empty, the folder itself, climbing, absolute, through a link, and with a zero
    // byte inside. The last is built with a length, since otherwise it would be just "a".
    for (const std::string& name : {std::string(""), std::string("."), std::string("../outside.txt"),
                                   std::string("a/../../outside.txt"), std::string("../../outside.txt"), absolute,
                                   std::string("escape/outside.txt"), std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Files::CachePath(name));
        EXPECT_FALSE(Files::WriteCache(name, "overwritten"));
        // A refused name reads the same as an absent file; only the log tells the two apart.
        EXPECT_EQ(Files::ReadCache(name).status, DiskFile::Status::MISSING);
        EXPECT_FALSE(Files::CacheExists(name));
        EXPECT_FALSE(Files::DeleteCache(name));
        EXPECT_EQ(Files::ReadStreamingAsset(name).status, DiskFile::Status::MISSING);
    }
    // The old text shows that no write or delete got through under any of the names.
    EXPECT_EQ(DiskFile::Read(folder.path / "outside.txt").data, "private");
    EXPECT_TRUE(log.HasLineWith({"[Files]", "Refused", "../outside.txt"}));

    // Names that only look odd stay inside and work.
    EXPECT_FALSE(Files::WriteCache("a/../inside.txt", "ok"));  // any ".." is refused, even one that stays inside
    EXPECT_TRUE(Files::WriteCache("inside.txt", "ok"));
    EXPECT_EQ(Files::ReadCache("./inside.txt").data, "ok");
    // Starts with two dots but is an ordinary file name: the rule applies to a whole path part
    // that equals "..", not to its first characters.
    EXPECT_TRUE(Files::WriteCache("..hidden", "ok"));
}

TEST(FilesUnsetTest, TheFoldersFollowTheSaveAndDataFoldersUntilSet) {
    TempFolder folder;
    // There is no fixture here, so folders set by an earlier test are cleared first; otherwise
    // they would take precedence over the two opened below.
    Files::ResetForTests();
    engine::Prefs::OpenSaveFolder(folder.path / "save");
    ASSERT_TRUE(engine::Resources::SetDataRoot(folder.path));
    EXPECT_EQ(Files::CacheFolder(), folder.path / "save/cache");
    EXPECT_EQ(Files::StreamingAssetsFolder(), folder.path / "StreamingAssets");
    EXPECT_TRUE(Files::WriteCache("x", "y"));
    EXPECT_TRUE(fs::exists(folder.path / "save/cache/x"));

    // A save folder set directly wins over the one opened through Prefs, which is still open at
    // this point.
    Files::SetSaveFolder(folder.path / "other");
    EXPECT_EQ(Files::CacheFolder(), folder.path / "other/cache");
    engine::Prefs::ResetForTests();
    engine::Resources::ResetForTests();
    Files::ResetForTests();
}

TEST(FilesUnsetTest, NoFolderSetReadsAsMissing) {
    Files::ResetForTests();
    // Prefs and Resources are cleared as well, because Files falls back on their folders when it
    // has none of its own.
    engine::Prefs::ResetForTests();
    engine::Resources::ResetForTests();
    CapturedLog log;
    EXPECT_FALSE(Files::WriteCache("x", "y"));
    EXPECT_EQ(Files::ReadStreamingAsset("x").status, DiskFile::Status::MISSING);
    EXPECT_TRUE(log.HasLineWith({"[Files]", "No cache folder"}));
}

}  // namespace
