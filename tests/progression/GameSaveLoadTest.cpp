#include <string>

#include "SaveTestFixture.h"

namespace {

using LoadTest = SaveTest;

TEST_F(LoadTest, FreshInstallStoresTheVersionAloneAndPlaysWithDefaults) {
    GameSave& save = Launch();

    EXPECT_EQ(SaveMgr::Instance().LastLoadResult(), SaveMgr::LoadResult::MISSING);
    EXPECT_EQ(SaveMgr::ConvertDictToString(&SaveMgr::Instance().GetSaveDict()), "SaveVersion=38");
    EXPECT_EQ(Stored(), "SaveVersion=38");
    EXPECT_EQ(storage->files.count(SaveMgr::BACKUP_FILE_NAME), 0u);  // nothing to keep

    EXPECT_EQ(save.MedalAmount(), INITIAL_MEDAL);
    EXPECT_EQ(save.BoosterDoubleMedalsAmount(), 0);
    EXPECT_EQ(save.BoosterHelicopterAmount(), 0);
    EXPECT_EQ(save.UnlockedCharacter(), (std::vector<std::string>{"Commando", "Jedi"}));
    EXPECT_EQ(unlocksCounted, 2);
    EXPECT_EQ(save.LanguageSetting(), DEVICE_LANGUAGE);
    EXPECT_EQ(languagesSent, std::vector<int32_t>{DEVICE_LANGUAGE});
    EXPECT_FALSE(save.IsVibration());
    EXPECT_FALSE(save.IsRated());
    EXPECT_TRUE(save.FirstRatePopup());
    EXPECT_EQ(save.CurrentDay(), -1);
    EXPECT_EQ(save.LastStartTime(), 0.0f);
    EXPECT_TRUE(save.ShouldWatchIntroStory());
    EXPECT_FALSE(save.IsDoneAllMission());
    EXPECT_EQ(save.DoneMission().GetSaveString(), "0:1:2");
    EXPECT_EQ(save.GetDailyRewardCount(), -1);
    EXPECT_EQ(save.GetRunRecordSave(), "");
}

TEST_F(LoadTest, DeviceLanguageWithoutGameTextsBecomesEnglish) {
    deviceLanguage = 10;  // Malay: the online side knows it, the game has no texts for it
    GameSave& save = Launch();
    EXPECT_EQ(save.LanguageSetting(), 0);
    EXPECT_EQ(languagesSent, std::vector<int32_t>{0});
}

// Any save that is not of the accepted version is replaced, after a copy of it is kept.
TEST_F(LoadTest, SaveOfAnotherVersionIsBackedUpThenWiped) {
    const char* oldSaves[] = {
        "SaveVersion=37;MedalAmount=500;UnlockedCharacter=Commando,Jedi,Agent",
        "MedalAmount=500",  // no version at all
        "SaveVersion=abc;MedalAmount=500",
        "SaveVersion=39;MedalAmount=500",
    };
    for (const char* old : oldSaves) {
        storage->files = {{SaveMgr::fileName, old}};
        GameSave& save = Launch();
        EXPECT_EQ(save.MedalAmount(), INITIAL_MEDAL) << old;
        EXPECT_EQ(save.UnlockedCharacter(), (std::vector<std::string>{"Commando", "Jedi"})) << old;
        EXPECT_EQ(Stored(), "SaveVersion=38") << old;
        EXPECT_EQ(storage->files[SaveMgr::BACKUP_FILE_NAME], old);
    }
}

TEST_F(LoadTest, WipeHappensOncePerInstall) {
    storage->files = {{SaveMgr::fileName, "SaveVersion=37;MedalAmount=500"}};
    Launch().SetMedalAmount(900);
    GameSave::Instance().Save();

    GameSave& save = Launch();
    EXPECT_EQ(save.MedalAmount(), 900);
    EXPECT_EQ(storage->files[SaveMgr::BACKUP_FILE_NAME], "SaveVersion=37;MedalAmount=500");
}

// An unreadable save is not a new player: the file stays as it is for a later launch to read.
TEST_F(LoadTest, UnreadableSaveIsKeptAndNeverOverwritten) {
    const std::string progress = "SaveVersion=38;MedalAmount=7000";
    storage->files = {{SaveMgr::fileName, progress}};
    storage->unreadable = {SaveMgr::fileName};

    GameSave& save = Launch();
    EXPECT_EQ(SaveMgr::Instance().LastLoadResult(), SaveMgr::LoadResult::READ_ERROR);
    EXPECT_EQ(save.MedalAmount(), INITIAL_MEDAL);  // plays on with defaults
    save.SetMedalAmount(10);
    EXPECT_FALSE(save.Save());
    EXPECT_EQ(storage->files[SaveMgr::fileName], progress);
    EXPECT_EQ(storage->files.count(SaveMgr::BACKUP_FILE_NAME), 0u);
    EXPECT_EQ(storage->writes, 0);

    storage->unreadable.clear();  // the disk recovers by the next launch
    EXPECT_EQ(Launch().MedalAmount(), 7000);
}

// Nothing was read while the service was down, so nothing may be written over once it is up.
TEST_F(LoadTest, SaveServiceNotReadyAtLoadWritesNothingForTheSession) {
    storage->files = {{SaveMgr::fileName, "SaveVersion=38;MedalAmount=7000"}};
    storage->ready = false;
    GameSave& save = Launch();
    EXPECT_EQ(SaveMgr::Instance().LastLoadResult(), SaveMgr::LoadResult::NOT_READY);
    EXPECT_EQ(save.MedalAmount(), INITIAL_MEDAL);

    storage->ready = true;
    EXPECT_FALSE(save.Save());
    EXPECT_EQ(Stored(), "SaveVersion=38;MedalAmount=7000");
}

TEST_F(LoadTest, OldSaveThatCannotBeBackedUpStaysInPlace) {
    storage->files = {{SaveMgr::fileName, "SaveVersion=37;MedalAmount=500"}};
    storage->failNextWrite = true;  // the backup write
    GameSave& save = Launch();
    EXPECT_EQ(save.MedalAmount(), INITIAL_MEDAL);
    EXPECT_FALSE(save.Save());
    EXPECT_EQ(Stored(), "SaveVersion=37;MedalAmount=500");
    EXPECT_EQ(storage->files.count(SaveMgr::BACKUP_FILE_NAME), 0u);
}

// Writes are whole or not at all, but a cut text must still start the game: every entry before the cut keeps
// its value and everything after it takes its default.
TEST_F(LoadTest, TruncatedSaveLoadsWhatLiesBeforeTheCut) {
    const std::string full =
        "SaveVersion=38;MedalAmount=4321;LanguageSetting=2;BoosterHelicopter=5;UnlockedCharacter=Agent,RoboCop;"
        "DoneMission=4:5:6;watchedIntro=0";
    const SaveMgr::SaveDict whole = SaveMgr::ConvertStringToDict(full);
    for (size_t cut : {size_t{0}, size_t{5}, size_t{13}, size_t{14}, size_t{15}, size_t{20}, size_t{28},
                       full.find("Agent,") + 6, full.find("4:5") + 3, full.size() - 1}) {
        const std::string text = full.substr(0, cut);
        storage->files = {{SaveMgr::fileName, text}};
        GameSave& save = Launch();

        const bool versionIntact = text.rfind("SaveVersion=38;", 0) == 0 || text == "SaveVersion=38";
        if (!versionIntact) {
            EXPECT_EQ(Stored(), "SaveVersion=38") << text;
            if (!text.empty()) {
                EXPECT_EQ(storage->files[SaveMgr::BACKUP_FILE_NAME], text);
            }
            EXPECT_EQ(save.MedalAmount(), INITIAL_MEDAL) << text;
            continue;
        }
        // Every entry wholly before the cut survives.
        for (const auto& [key, value] : whole.Entries()) {
            if (text.find(key + "=" + value + ";") != std::string::npos) {
                EXPECT_EQ(SaveMgr::Instance().GetString(key), value) << text;
            }
        }
        // The model is whole: a language with texts, a balance, a hero to play.
        EXPECT_GE(save.LanguageSetting(), 0) << text;
        EXPECT_LT(save.LanguageSetting(), GameSave::LANGUAGE_COUNT) << text;
        EXPECT_GE(save.MedalAmount(), 0) << text;
        EXPECT_FALSE(save.UnlockedCharacter().empty()) << text;
        if (text.find("watchedIntro") == std::string::npos) {
            EXPECT_TRUE(save.ShouldWatchIntroStory()) << text;
        }
    }
}

}  // namespace
