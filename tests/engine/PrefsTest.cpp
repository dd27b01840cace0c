/*
 * Checks that stored preferences survive a restart, a write that breaks off and a damaged file. A
 * typical test points Prefs at a temporary folder, sets values, calls Save and opens the same
 * folder again to stand for a restart, so what it reads afterwards came from disk. Failures are
 * made by limiting how many bytes DiskFile writes, or by putting bad content where the save file
 * belongs. Prefs and DiskFile are driven through static calls, so the fixture resets that shared
 * state around each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>

#include "ServiceFixtures.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Prefs.h"

namespace {

using engine::DiskFile;
using engine::Prefs;
using gromble::test::CapturedLog;
using gromble::test::TempFolder;

std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Binary mode writes the bytes as given, with no line-end translation, so the copy kept aside can
// be compared byte for byte. The stream closes on return, before the file is opened again.
void WriteText(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::ResetForTests(); }
    // A failed ASSERT leaves a test early, perhaps with the write limit still set; lifting it here
    // keeps it from reaching the next test.
    void TearDown() override {
        DiskFile::InterruptWritesAfterForTests(std::nullopt);
        Prefs::ResetForTests();
    }
    std::filesystem::path File() const { return folder.path / Prefs::FILE_NAME; }

    // Destroyed with the fixture, which is after TearDown has reset Prefs.
    TempFolder folder;
};

TEST_F(PrefsTest, ValuesSurviveARestartExactly) {
    Prefs::OpenSaveFolder(folder.path);
    Prefs::SetInt("IsCompletedStepTutorial", 1);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetFloat("SFXVolume", 0.1f);
    // The smallest normal float, negated: a text form with too few digits would come back with
    // different bits.
    Prefs::SetFloat("tiny", -1.17549435e-38f);
    Prefs::SetString("Skerra.UserProfile.dat", "{\"name\":\"Zoë \\\"Z\\\"\"}\nline two");
    Prefs::SetString("empty", "");
    // The explicit length of 6 covers two high bytes, the zero and "raw"; without it the string
    // would end at the zero.
    Prefs::SetString("bytes", std::string("\xff\xfe\0raw", 6));  // not UTF-8: must still come back whole
    ASSERT_TRUE(Prefs::Save());

    // Dropping the values in memory first means that the checks below can only be met from the
    // file.
    Prefs::ResetForTests();
    Prefs::OpenSaveFolder(folder.path);
    EXPECT_EQ(Prefs::GetInt("IsCompletedStepTutorial"), 1);
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Bits(Prefs::GetFloat("SFXVolume")), Bits(0.1f));
    EXPECT_EQ(Bits(Prefs::GetFloat("tiny")), Bits(-1.17549435e-38f));
    EXPECT_EQ(Prefs::GetString("Skerra.UserProfile.dat"), "{\"name\":\"Zoë \\\"Z\\\"\"}\nline two");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    // The default differs from the stored value to show that an empty string counts as present,
    // not as missing.
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
    EXPECT_EQ(Prefs::GetString("bytes"), std::string("\xff\xfe\0raw", 6));
    EXPECT_EQ(Prefs::CurrentStore().All().size(), 7u);
}

TEST_F(PrefsTest, DeletionsSurviveARestart) {
    Prefs::OpenSaveFolder(folder.path);
    Prefs::SetInt("keep", 1);
    Prefs::SetInt("drop", 2);
    Prefs::Save();
    // The key is already in the file from the first Save, so the second Save has to write a file
    // without it, not just add to the old one.
    Prefs::DeleteKey("drop");
    Prefs::Save();
    Prefs::OpenSaveFolder(folder.path);
    EXPECT_TRUE(Prefs::HasKey("keep"));
    EXPECT_FALSE(Prefs::HasKey("drop"));

    Prefs::DeleteAll();
    Prefs::Save();
    Prefs::OpenSaveFolder(folder.path);
    EXPECT_TRUE(Prefs::CurrentStore().All().empty());
}

// Reading a key as another type gives the caller's default and converts nothing: the int 3 read as
// a float yields 0.5. Setting a new type replaces the old value instead of storing a second one
// beside it. No folder is opened, so this runs on the state that the reset leaves.
TEST_F(PrefsTest, AKeyHoldsOneTypeAtATime) {
    Prefs::SetInt("volume", 3);
    EXPECT_EQ(Prefs::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(Prefs::GetString("volume", "none"), "none");
    Prefs::SetFloat("volume", 0.25f);
    EXPECT_EQ(Prefs::GetInt("volume", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
}

TEST_F(PrefsTest, UnsavedChangesAreNotOnDiskAfterARestart) {
    Prefs::OpenSaveFolder(folder.path);
    Prefs::SetInt("a", 1);
    Prefs::Save();
    Prefs::SetInt("a", 2);
    // Reopening throws away the 2 that was only in memory and reads back the saved 1.
    Prefs::OpenSaveFolder(folder.path);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, ATornTemporaryFileNeverReplacesTheGoodFile) {
    Prefs::OpenSaveFolder(folder.path);
    Prefs::SetInt("coins", 100);
    ASSERT_TRUE(Prefs::Save());

    // The process dies half-way through writing the next save.
    Prefs::SetInt("coins", 250);
    // Makes the next file far longer than the 20 bytes let through below, so the write is sure to
    // be cut.
    Prefs::SetString("padding", std::string(4096, 'x'));
    DiskFile::InterruptWritesAfterForTests(20);
    {
        CapturedLog log;
        EXPECT_FALSE(Prefs::Save());
        EXPECT_TRUE(log.HasLineWith({"[Prefs]", File().string()}));
    }
    DiskFile::InterruptWritesAfterForTests(std::nullopt);
    // The 20 bytes landed in the temporary file, which shows that Save writes there first and
    // touches the real file only once the write is complete.
    ASSERT_TRUE(std::filesystem::exists(DiskFile::TemporaryPathFor(File())));
    EXPECT_EQ(std::filesystem::file_size(DiskFile::TemporaryPathFor(File())), 20u);

    // The leftover temporary file is not picked up on opening: coins is the 100 of the last good
    // save, not 250.
    Prefs::OpenSaveFolder(folder.path);
    EXPECT_EQ(Prefs::GetInt("coins"), 100);
    EXPECT_FALSE(Prefs::HasKey("padding"));

    // The next save goes through and leaves no temporary file behind.
    Prefs::SetInt("coins", 300);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_FALSE(std::filesystem::exists(DiskFile::TemporaryPathFor(File())));
    Prefs::OpenSaveFolder(folder.path);
    EXPECT_EQ(Prefs::GetInt("coins"), 300);
}

TEST_F(PrefsTest, AFailedSaveKeepsTheChangesForTheNextTry) {
    Prefs::OpenSaveFolder(folder.path);
    Prefs::SetInt("coins", 5);
    DiskFile::InterruptWritesAfterForTests(0);
    EXPECT_FALSE(Prefs::Save());
    DiskFile::InterruptWritesAfterForTests(std::nullopt);
    // The mark for unsaved changes must outlast a failed Save, so that the values still count as
    // waiting to be written.
    EXPECT_TRUE(Prefs::CurrentStore().HasUnsavedChanges());
    EXPECT_TRUE(Prefs::Save());
    Prefs::OpenSaveFolder(folder.path);
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

TEST_F(PrefsTest, ADamagedFileIsKeptAsideAndTheGameStartsWithDefaults) {
    // Damage of different kinds, from broken syntax to values that do not fit. 3000000000 is above
    // INT_MAX (2147483647), and 1e300 fits a double but not a float, whose largest value is about
    // 3.4e38.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"cut short", "{\"version\":1,\"int\":{\"coins\":1"},
        {"not an object", "[1, 2, 3]"},
        {"section of the wrong kind", "{\"int\": 5}"},
        {"int that is text", "{\"int\": {\"coins\": \"many\"}}"},
        {"int out of range", "{\"int\": {\"coins\": 3000000000}}"},
        {"int above the signed 64-bit range", "{\"int\": {\"coins\": 18446744073709551615}}"},
        {"int too large for a double", "{\"int\": {\"coins\": 9E999}}"},
        {"float that is text", "{\"float\": {\"SFXVolume\": \"loud\"}}"},
        {"float too large for a double", "{\"float\": {\"SFXVolume\": 1e400}}"},
        {"float too large for a float", "{\"float\": {\"SFXVolume\": 1e300}}"},
        {"string that is a number", "{\"string\": {\"name\": 3}}"},
        {"bytes that are not Base64", "{\"bytes\": {\"name\": \"%%%\"}}"},
        {"binary noise", std::string("\x00\xff\x13{\"int\"", 8)},
    };
    const std::filesystem::path aside = File().string() + ".bad";
    // The cases share one folder, so from the second on a ".bad" file is already there and has to
    // be replaced.
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        WriteText(File(), text);
        // A new log for each case, so that a line from an earlier case cannot satisfy the check.
        CapturedLog log;
        Prefs::OpenSaveFolder(folder.path);
        EXPECT_TRUE(Prefs::CurrentStore().All().empty());
        EXPECT_TRUE(log.HasLineWith({"[Prefs]", "Damaged", File().string(), aside.string()}));
        // The damaged text is kept, the newest in place of the one before.
        const DiskFile::ReadResult kept = DiskFile::Read(aside);
        ASSERT_TRUE(kept.Ok());
        EXPECT_EQ(kept.data, text);
        // The game goes on and stores new values in a fresh file.
        Prefs::SetInt("coins", 1);
        EXPECT_TRUE(Prefs::Save());
        Prefs::OpenSaveFolder(folder.path);
        EXPECT_EQ(Prefs::GetInt("coins"), 1);
        // Saving and reopening a good file must leave the copy kept aside as it was.
        EXPECT_EQ(DiskFile::Read(aside).data, text);
    }
}

TEST_F(PrefsTest, AFileThatCannotBeReadIsKeptAsideToo) {
    // A directory under the save file's name exists but cannot be read as a file. The file inside
    // it shows that the whole directory is moved aside with its contents.
    std::filesystem::create_directory(File());
    std::ofstream(File() / "inside") << "kept";
    CapturedLog log;
    Prefs::OpenSaveFolder(folder.path);
    EXPECT_TRUE(log.HasLineWith({"[Prefs]", "Cannot read", File().string()}));
    EXPECT_TRUE(std::filesystem::exists(File().string() + ".bad/inside"));
    Prefs::SetInt("coins", 2);
    EXPECT_TRUE(Prefs::Save());
    Prefs::OpenSaveFolder(folder.path);
    EXPECT_EQ(Prefs::GetInt("coins"), 2);
}

TEST_F(PrefsTest, ADamagedFileThatCannotBeMovedIsNeverWrittenOver) {
    WriteText(File(), "{\"int\": {\"coins\": 1e400}}");
    // Something in the way of the backup name: the damaged file has nowhere to go.
    std::filesystem::create_directories(File().string() + ".bad/full");
    CapturedLog log;
    Prefs::OpenSaveFolder(folder.path);
    EXPECT_TRUE(log.HasLineWith({"[Prefs]", "Damaged", "not saved"}));
    Prefs::SetInt("coins", 3);
    // Save has to refuse, because writing would destroy the only copy of the damaged text.
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(DiskFile::Read(File()).data, "{\"int\": {\"coins\": 1e400}}");
    EXPECT_EQ(Prefs::GetInt("coins"), 3);  // the session still has its values
}

TEST_F(PrefsTest, AnInMemoryStoreIsSeededAndReadBackAndWritesAreReported) {
    Prefs::UseStore(Prefs::Store::InMemory({{"isShowedConsent", 1}, {"MusicVolume", 0.5f}}));
    std::vector<Prefs::WriteEvent> events;
    Prefs::SetWriteHook([&](const Prefs::WriteEvent& event) { events.push_back(event); });

    EXPECT_EQ(Prefs::GetInt("isShowedConsent"), 1);
    EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.5f);
    Prefs::SetString("Skerra.launchStatus.dat", "ok");
    Prefs::DeleteKey("isShowedConsent");
    EXPECT_TRUE(Prefs::Save());

    const Prefs::Values expected{{"MusicVolume", 0.5f}, {"Skerra.launchStatus.dat", std::string("ok")}};
    EXPECT_EQ(Prefs::CurrentStore().All(), expected);
    // The set, the delete and the save each give one event; the seeded values and the two reads
    // give none.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Prefs::Write::SET);
    EXPECT_EQ(events[0].key, "Skerra.launchStatus.dat");
    EXPECT_EQ(events[0].value, Prefs::Value(std::string("ok")));
    EXPECT_EQ(events[1].kind, Prefs::Write::DELETE_KEY);
    EXPECT_EQ(events[2].kind, Prefs::Write::SAVE);
}

}  // namespace
