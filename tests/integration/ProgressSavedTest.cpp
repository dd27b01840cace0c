// A player's progress across two starts of the game with no network: saved through the online framework's save
// service on a real disk, and read back by the next start.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/DiskFile.h"
#include "progression/GameSave.h"
#include "progression/RunRecord.h"
#include "progression/SaveMgr.h"
#include "support/GameProcess.h"
#include "support/GameSession.h"
#include "support/StandInControl.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace gromble::test {
namespace {

namespace fs = std::filesystem;

// Plays the game twice over one save folder and checks that what the first start left on disk is
// what the second one knows. The first test does this in process, with two harness and session
// pairs that live one after the other in inner scopes; the second runs the built program twice and
// edits the save in between. Both read the save file itself through SaveOnDisk and Value, so they
// check the stored text as well as what the singletons hold in memory. The temporary folder is
// declared outside the scopes because it carries the progress from one start to the next.
SaveMgr::SaveDict SaveOnDisk(const fs::path& folder) {
    return SaveMgr::ConvertStringToDict(engine::DiskFile::Read(folder / SaveMgr::fileName).data);
}

std::string Value(const SaveMgr::SaveDict& save, std::string_view key) {
    const std::string* value = save.Find(key);
    return value != nullptr ? *value : "<none>";
}

TEST(ProgressSavedTest, AnOfflineStartSavesWhenThePlayerLeavesAndTheNextStartReadsIt) {
    TempFolder folder;
    int32_t medals = 0;
    {
        HeadlessHarness harness;
        GameSession session(harness, folder.path);
        // Set before the boot, so the whole start runs without a network.
        StandInControl::SetNetwork(false);
        ASSERT_NE(session.StartFromBoot(), nullptr);
        EXPECT_FALSE(SkerraWrapper::Instance().IsOnline());
        GameSave::Instance().AddMedalAmount(250);
        // Boosters count even while a run does not.
        for (int i = 0; i < 3; ++i) RunRecord::Instance().Increase(RecordElement::USE_BOOSTER);
        // The total is read back instead of assuming 250, so the test holds whatever amount a new
        // save begins with.
        medals = GameSave::Instance().MedalAmount();

        // The pause stands for the player leaving. The file is read straight after it, so the save
        // must be complete when Pause returns.
        harness.Pause();
        const SaveMgr::SaveDict saved = SaveOnDisk(folder.path);
        EXPECT_EQ(Value(saved, GameSave::KEY_MEDAL_AMOUNT), std::to_string(medals));
        const std::vector<std::string> counters = SaveMgr::SplitList(Value(saved, GameSave::KEY_RUN_RECORD), ',');
        // The run record is a comma-separated list indexed by the RecordElement value. This stops
        // the test before the next line could index past the end of a short list.
        ASSERT_GT(counters.size(), static_cast<std::size_t>(RecordElement::USE_BOOSTER));
        EXPECT_EQ(counters[static_cast<std::size_t>(RecordElement::USE_BOOSTER)], "3");
    }
    {
        HeadlessHarness harness;
        GameSession session(harness, folder.path);
        StandInControl::SetNetwork(false);
        ASSERT_NE(session.StartFromBoot(), nullptr);
        EXPECT_EQ(GameSave::Instance().MedalAmount(), medals);
        EXPECT_EQ(RunRecord::Instance().Get(RecordElement::USE_BOOSTER), 3);
    }
}

TEST(ProgressSavedTest, ClosingTheGameSavesAndTheNextRunWritesBackWhatItRead) {
    if (!fs::exists(BinaryDir() + "/bin/gromble")) GTEST_SKIP() << "gromble not built";
    TempFolder folder;
    const fs::path save = folder.path / SaveMgr::fileName;
    const std::vector<std::string> run = {"--headless", "--frames", "400", "--save-dir", folder.path.string()};

    const GameRun first = RunGame(run);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    SaveMgr::SaveDict saved = SaveOnDisk(folder.path);
    for (const char* key : {GameSave::KEY_MEDAL_AMOUNT, GameSave::KEY_RUN_RECORD, GameSave::KEY_ACHIEVEMENT}) {
        EXPECT_NE(Value(saved, key), "<none>") << key;
    }

    // The next run starts from the save on disk, whatever it holds: medals earned since, and a setting the
    // next save writes again.
    saved.Set(GameSave::KEY_MEDAL_AMOUNT, "777");
    std::string text = SaveMgr::ConvertDictToString(&saved);
    const std::string vibration = std::string(";") + GameSave::KEY_IS_VIBRATION + "=0";
    // The search includes the leading semicolon, so the entry must not be the first in the text.
    // Erasing it together with that semicolon keeps the rest well formed: "a=1;key=0;b=2" becomes
    // "a=1;b=2". Without this check, a failed search would make erase throw.
    ASSERT_NE(text.find(vibration), std::string::npos);
    text.erase(text.find(vibration), vibration.size());
    ASSERT_TRUE(engine::DiskFile::WriteAtomically(save, text));

    const GameRun second = RunGame(run);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const SaveMgr::SaveDict rewritten = SaveOnDisk(folder.path);
    EXPECT_EQ(Value(rewritten, GameSave::KEY_MEDAL_AMOUNT), "777");
    // The key was cut from the file, so finding it again proves the second run wrote a save. The
    // 777 alone would also be there if the file had been left untouched.
    EXPECT_EQ(Value(rewritten, GameSave::KEY_IS_VIBRATION), "0") << "the second run wrote its save";
}

}  // namespace
}  // namespace gromble::test
