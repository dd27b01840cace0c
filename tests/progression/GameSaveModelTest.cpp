/*
 * Takes the save model through whole sessions: a test sets values, Save turns them into one text
 * of key=value entries in the fixture's storage, and a further Launch must read the same state
 * back. Some keys come from the model's own setters, others from writer callbacks that stand in
 * for their managers. The storage outlives a Launch, which is how a later session sees what an
 * earlier one left. Start-up can add to the fixture's counters, so tests that count zero them
 * after Launch. The last test loads the design tables itself to show where the defaults come from.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SaveTestFixture.h"
#include "engine/resources/ResourceStore.h"
#include "support/TestPaths.h"

namespace {

using ModelTest = SaveTest;

// The order in which a first full save puts its keys. It is compared with the stored text, so a
// key added to the save has to be added here at the same place.
const std::vector<std::string> TABLE_ORDER = {
    "SaveVersion",     "MedalAmount",    "LanguageSetting", "DailyRewardCount", "DailyRewardTime",
    "BoosterDoubleMedals", "BoosterHelicopter", "IsVibration", "IsRated",      "FirstRatePopup",
    "CurrentDay",      "LastStartTime",  "UnlockedCharacter", "RunRecord",     "CurrentMission",
    "DoneMission",     "IsDoneAllMission", "Achievement",   "FreeRewardTimerIndex", "FreeRewardTime",
    "watchedIntro",
};

// The dict keeps its entries in the order of the text, which lets the tests compare a key's place
// and not just its presence.
std::vector<std::string> KeysOf(const std::string& text) {
    std::vector<std::string> keys;
    const SaveMgr::SaveDict dict = SaveMgr::ConvertStringToDict(text);
    for (const auto& [key, value] : dict.Entries()) keys.push_back(key);
    return keys;
}

// Writers standing in for the managers that own the other keys.
void PlugInManagers(GameSave& save, bool rewardTimesKnown) {
    save.SetKeyWriter("DailyRewardCount", [](SaveMgr& s, std::string_view key) { s.SaveInt(key, 4); });
    save.SetKeyWriter("RunRecord", [](SaveMgr& s, std::string_view key) { s.SaveString(key, "1,2,3"); });
    save.SetKeyWriter("CurrentMission", [](SaveMgr& s, std::string_view key) { s.SaveString(key, "1,0,1"); });
    save.SetKeyWriter("Achievement", [](SaveMgr& s, std::string_view key) { s.SaveString(key, "0,2"); });
    save.SetKeyWriter("FreeRewardTimerIndex", [](SaveMgr& s, std::string_view key) { s.SaveInt(key, 1); });
    // One writer for both reward times, told its key by the argument. With the time unknown it
    // returns without storing anything, which a save has to take as "leave the key alone" and not
    // as "erase it".
    const auto time = [rewardTimesKnown](SaveMgr& s, std::string_view key) {
        if (rewardTimesKnown) s.SaveString(key, "2026-12-27T14:05:09Z");
    };
    save.SetKeyWriter("DailyRewardTime", time);
    save.SetKeyWriter("FreeRewardTime", time);
}

TEST_F(ModelTest, FullSaveRoundTripsEveryFieldInTableOrder) {
    GameSave& save = Launch();
    PlugInManagers(save, true);
    save.SetMedalAmount(12345);
    save.SetBoosterDoubleMedalsAmount(3);
    save.SetBoosterHelicopterAmount(4);
    save.SetLanguageSetting(7);
    save.SetIsVibration(true);
    save.SetIsRated(true);
    save.SetFirstRatePopup(false);
    save.SetCurrentDay(27);
    save.SetLastStartTime(601.25f);
    save.SetIsDoneAllMission(true);
    save.UnlockCharacter("SpartanWarrior");
    // A new save has 0:1:2 here, so putting 9 in slot 1 gives the 0:9:2 expected below.
    save.DoneMission().FinishMission(1, 9);
    save.DoneWatchedIntro();
    ASSERT_TRUE(save.Save());

    EXPECT_EQ(KeysOf(Stored()), TABLE_ORDER);
    EXPECT_EQ(Stored(),
              "SaveVersion=38;MedalAmount=12345;LanguageSetting=7;DailyRewardCount=4;"
              "DailyRewardTime=2026-12-27T14:05:09Z;BoosterDoubleMedals=3;BoosterHelicopter=4;IsVibration=1;"
              "IsRated=1;FirstRatePopup=0;CurrentDay=27;LastStartTime=601.25;"
              "UnlockedCharacter=Commando,Jedi,SpartanWarrior;RunRecord=1,2,3;CurrentMission=1,0,1;"
              "DoneMission=0:9:2;IsDoneAllMission=1;Achievement=0,2;FreeRewardTimerIndex=1;"
              "FreeRewardTime=2026-12-27T14:05:09Z;watchedIntro=0");

    GameSave& again = Launch();
    EXPECT_EQ(again.MedalAmount(), 12345);
    EXPECT_EQ(again.BoosterDoubleMedalsAmount(), 3);
    EXPECT_EQ(again.BoosterHelicopterAmount(), 4);
    EXPECT_EQ(again.LanguageSetting(), 7);
    EXPECT_TRUE(again.IsVibration());
    EXPECT_TRUE(again.IsRated());
    EXPECT_FALSE(again.FirstRatePopup());
    EXPECT_EQ(again.CurrentDay(), 27);
    EXPECT_FLOAT_EQ(again.LastStartTime(), 601.25f);
    EXPECT_TRUE(again.IsDoneAllMission());
    EXPECT_EQ(again.UnlockedCharacter(), (std::vector<std::string>{"Commando", "Jedi", "SpartanWarrior"}));
    EXPECT_EQ(unlocksCounted, 0);  // a loaded list is not a new unlock
    EXPECT_EQ(again.DoneMission().GetSaveString(), "0:9:2");
    EXPECT_FALSE(again.ShouldWatchIntroStory());
    EXPECT_EQ(again.GetDailyRewardCount(), 4);
    EXPECT_EQ(again.GetDailyRewardTime(), "2026-12-27T14:05:09Z");
    EXPECT_EQ(again.GetFreeRewardTime(), "2026-12-27T14:05:09Z");
    EXPECT_EQ(again.GetFreeRewardTimerIndex(), 1);
    EXPECT_EQ(again.GetRunRecordSave(), "1,2,3");
    EXPECT_EQ(again.GetCurrentMission(), "1,0,1");
    EXPECT_EQ(again.GetAchievementSave(), "0,2");
    EXPECT_EQ(languagesSent, std::vector<int32_t>{7});
}

TEST_F(ModelTest, KeySkippedBySaveKeepsItsLoadedValueAndPlace) {
    GameSave& save = Launch();
    PlugInManagers(save, false);
    save.Save();
    std::vector<std::string> withoutTimes = TABLE_ORDER;
    std::erase(withoutTimes, "DailyRewardTime");
    std::erase(withoutTimes, "FreeRewardTime");
    EXPECT_EQ(KeysOf(Stored()), withoutTimes);

    // A reward time first stored later goes after the last key.
    PlugInManagers(save, true);
    // Keys already in the save are overwritten where they stand and new ones go to the end, so a
    // key's place depends on when it was first stored and a stored save need not follow
    // TABLE_ORDER.
    save.Save();
    std::vector<std::string> timesLast = withoutTimes;
    timesLast.push_back("DailyRewardTime");
    timesLast.push_back("FreeRewardTime");
    EXPECT_EQ(KeysOf(Stored()), timesLast);

    // Next launch, before the reward managers know their times: the loaded times are written back unchanged.
    GameSave& next = Launch();
    PlugInManagers(next, false);
    next.Save();
    EXPECT_EQ(KeysOf(Stored()), timesLast);
    EXPECT_EQ(SaveMgr::Instance().GetString("DailyRewardTime"), "2026-12-27T14:05:09Z");
}

// Needs no Launch, as the answer depends on the key alone. A key the model writes itself and a key
// it does not know are both refused with false.
TEST_F(ModelTest, OnlyManagerOwnedKeysTakeWriters) {
    GameSave& save = GameSave::Instance();
    EXPECT_TRUE(save.SetKeyWriter("RunRecord", [](SaveMgr&, std::string_view) {}));
    EXPECT_FALSE(save.SetKeyWriter("MedalAmount", [](SaveMgr&, std::string_view) {}));
    EXPECT_FALSE(save.SetKeyWriter("Unknown", [](SaveMgr&, std::string_view) {}));
}

// One damaged or odd entry at a time, in an otherwise good save; each reads as the key's default or its last
// good value, and start-up always finishes.
TEST_F(ModelTest, DamagedSaveReadsEachEntryOnItsOwn) {
    const int32_t MAX = std::numeric_limits<int32_t>::max();
    using Check = std::function<void(GameSave&)>;
    // For medals -1 and unreadable text mean "no value" and give the default, while -2 is a number
    // and is raised to 0. A repeated key takes its last value, 300. In DoneMission an unreadable
    // part becomes 0, a missing one keeps its default and a fourth is dropped, so 4:x gives 4:0:2.
    // A language number out of range becomes 0, but text falls back to the device's language.
    // FirstRatePopup is true for -1 and false for 1, so it can't be read as a plain 0 or 1 flag.
    const struct {
        const char* entries;
        Check check;
    } cases[] = {
        {"MedalAmount500", [](GameSave& s) { EXPECT_EQ(s.MedalAmount(), INITIAL_MEDAL); }},
        {"MedalAmount=100;IsRated=1;MedalAmount=300", [](GameSave& s) { EXPECT_EQ(s.MedalAmount(), 300); }},
        {"MedalAmount=abc", [](GameSave& s) { EXPECT_EQ(s.MedalAmount(), INITIAL_MEDAL); }},
        {"MedalAmount=-1", [](GameSave& s) { EXPECT_EQ(s.MedalAmount(), INITIAL_MEDAL); }},
        {"MedalAmount=-2", [](GameSave& s) { EXPECT_EQ(s.MedalAmount(), 0); }},
        {"MedalAmount=99999999999", [MAX](GameSave& s) { EXPECT_EQ(s.MedalAmount(), MAX); }},
        {"BoosterHelicopter=-3", [](GameSave& s) { EXPECT_EQ(s.BoosterHelicopterAmount(), 0); }},
        {"BoosterDoubleMedals=x", [](GameSave& s) { EXPECT_EQ(s.BoosterDoubleMedalsAmount(), 0); }},
        {"UnlockedCharacter=Agent,,RoboCop,Agent",
         [](GameSave& s) { EXPECT_EQ(s.UnlockedCharacter(), (std::vector<std::string>{"Agent", "RoboCop"})); }},
        {"UnlockedCharacter=,,",
         [](GameSave& s) { EXPECT_EQ(s.UnlockedCharacter(), (std::vector<std::string>{"Commando", "Jedi"})); }},
        {"DoneMission=4:x", [](GameSave& s) { EXPECT_EQ(s.DoneMission().GetSaveString(), "4:0:2"); }},
        {"DoneMission=7:8:9:10", [](GameSave& s) { EXPECT_EQ(s.DoneMission().GetSaveString(), "7:8:9"); }},
        {"DoneMission=-4:5:6", [](GameSave& s) { EXPECT_EQ(s.DoneMission().GetSaveString(), "0:5:6"); }},
        {"LanguageSetting=10", [](GameSave& s) { EXPECT_EQ(s.LanguageSetting(), 0); }},
        {"LanguageSetting=-5", [](GameSave& s) { EXPECT_EQ(s.LanguageSetting(), 0); }},
        {"LanguageSetting=fr", [](GameSave& s) { EXPECT_EQ(s.LanguageSetting(), DEVICE_LANGUAGE); }},
        {"FirstRatePopup=1", [](GameSave& s) { EXPECT_FALSE(s.FirstRatePopup()); }},
        {"FirstRatePopup=-1", [](GameSave& s) { EXPECT_TRUE(s.FirstRatePopup()); }},
        {"IsVibration=-1", [](GameSave& s) { EXPECT_FALSE(s.IsVibration()); }},
        {"IsVibration=1", [](GameSave& s) { EXPECT_TRUE(s.IsVibration()); }},
        {"CurrentDay=soon", [](GameSave& s) { EXPECT_EQ(s.CurrentDay(), -1); }},
        {"LastStartTime=12,5", [](GameSave& s) { EXPECT_EQ(s.LastStartTime(), 0.0f); }},
        {"LastStartTime=nan", [](GameSave& s) { EXPECT_EQ(s.LastStartTime(), 0.0f); }},
        {"LastStartTime=-4", [](GameSave& s) { EXPECT_EQ(s.LastStartTime(), 0.0f); }},
        {"watchedIntro=5", [](GameSave& s) { EXPECT_FALSE(s.ShouldWatchIntroStory()); }},
        {"watchedIntro=", [](GameSave& s) { EXPECT_TRUE(s.ShouldWatchIntroStory()); }},
        {"IsDoneAllMission=2", [](GameSave& s) { EXPECT_FALSE(s.IsDoneAllMission()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        // The accepted version leads each text; with another one the save would be wiped and the
        // defaults would show for the wrong reason.
        storage->files = {{SaveMgr::fileName, std::string("SaveVersion=38;") + c.entries}};
        c.check(Launch());
        EXPECT_EQ(storage->files.count(SaveMgr::BACKUP_FILE_NAME), 0u);  // damage alone is no reason to wipe
    }
}

TEST_F(ModelTest, MedalIncreasesAreCountedAndTheBalanceSaturates) {
    GameSave& save = Launch();
    save.SetMedalAmount(100);
    // Launch and the first set may have counted already, so counting starts here, at a balance of
    // 100.
    medalsCounted = 0;
    save.SetMedalAmount(150);
    EXPECT_EQ(medalsCounted, 50);
    save.SetMedalAmount(100);
    EXPECT_EQ(medalsCounted, 50);

    const int32_t MAX = std::numeric_limits<int32_t>::max();
    // From a balance of 100 only MAX - 100 more fits, and that is what gets counted, not the MAX
    // asked for.
    save.AddMedalAmount(MAX);
    EXPECT_EQ(save.MedalAmount(), MAX);
    EXPECT_EQ(medalsCounted, 50 + (MAX - 100));
    save.AddMedalAmount(1000);
    EXPECT_EQ(save.MedalAmount(), MAX);
    save.SetMedalAmount(-MAX);
    medalsCounted = 0;
    save.SetMedalAmount(MAX);  // an increase wider than 32 bits counts as much as a counter can hold
    EXPECT_EQ(medalsCounted, MAX);
    // The first call takes the balance from MAX to 0; the second would go below and stops at 0.
    save.AddMedalAmount(-MAX);
    save.AddMedalAmount(-MAX);
    EXPECT_EQ(save.MedalAmount(), 0);

    save.SetMedalAmount(40);
    save.SaveLastMedal();
    save.SetMedalAmount(90);
    EXPECT_EQ(save.GetLastMedal(), 40);
}

TEST_F(ModelTest, UnlockingIsCountedOnceAndMatchesExactly) {
    GameSave& save = Launch();
    // A new save unlocks its two default characters and counts them, so the count is cleared
    // first. The 3 below is those two and Agent, whose second unlock changes neither the count nor
    // the list.
    unlocksCounted = 0;
    save.UnlockCharacter("Agent");
    save.UnlockCharacter("Agent");
    EXPECT_EQ(unlocksCounted, 1);
    EXPECT_EQ(save.GetCharacterUnlockedNum(), 3);
    EXPECT_TRUE(save.IsCharacterUnlocked("Agent"));
    EXPECT_FALSE(save.IsCharacterUnlocked("agent"));
}

TEST_F(ModelTest, TutorialStepsLiveInThePreferencesNotTheSave) {
    GameSave& save = Launch();
    std::vector<engine::Prefs::Write> writes;
    engine::Prefs::SetWriteHook([&](const engine::Prefs::WriteEvent& event) { writes.push_back(event.kind); });
    // Reading an unset step gives 0 and must not write, or the list compared below would hold more
    // than its two entries.
    EXPECT_EQ(save.IsCompletedStepTutorial(), 0);
    save.SetIsCompletedStepTutorial(5);
    EXPECT_EQ(engine::Prefs::GetInt("IsCompletedStepTutorial", 0), 5);
    EXPECT_EQ(writes, (std::vector{engine::Prefs::Write::SET, engine::Prefs::Write::SAVE}));  // at once
    EXPECT_FALSE(SaveMgr::Instance().HasKey("IsCompletedStepTutorial"));
}

// The write is lost, the save before it is not.
TEST_F(ModelTest, FailedWriteLeavesThePreviousSaveWhole) {
    GameSave& save = Launch();
    save.SetMedalAmount(100);
    ASSERT_TRUE(save.Save());
    // Kept as the whole text, so the comparison also catches a save cut short or reordered, not
    // just a changed balance.
    const std::string before = Stored();

    save.SetMedalAmount(200);
    storage->failNextWrite = true;
    EXPECT_FALSE(save.Save());
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Launch().MedalAmount(), 100);

    // The Launch above started the model anew, so it is fetched again here and not reached through
    // save.
    GameSave::Instance().SetMedalAmount(300);
    EXPECT_TRUE(GameSave::Instance().Save());  // the next write goes through
    EXPECT_EQ(Launch().MedalAmount(), 300);
}

TEST_F(ModelTest, NonAsciiTextRoundTripsByteForByte) {
    GameSave& save = Launch();
    save.UnlockCharacter("Ниндзя");
    save.UnlockCharacter("忍者");
    save.UnlockCharacter("Café");
    ASSERT_TRUE(save.Save());
    EXPECT_NE(Stored().find("UnlockedCharacter=Commando,Jedi,Ниндзя,忍者,Café;"), std::string::npos);

    GameSave& again = Launch();
    EXPECT_TRUE(again.IsCharacterUnlocked("忍者"));
    EXPECT_EQ(again.UnlockedCharacter().back(), "Café");
}

// The defaults a new save takes come from the design tables.
TEST_F(ModelTest, DefaultsComeFromTheDesignTables) {
    auto tables = engine::ResourceStore::InMemory();
    // INITIAL_MEDAL is the second row and its value is a string, so 750 is reached only by finding
    // the row by its ID and converting the text.
    tables->Put("Database/GameSetting.json",
                R"({"values":[{"ID":"REVIVE_MEDAL_COST","Value":"1000"},{"ID":"INITIAL_MEDAL","Value":"750"}]})");
    // UnlockByDefault of 1 and of 2 both unlock and 0 does not. Jedi stands before Commando, the
    // reverse of the order the other tests see, so the unlocked list has to follow the table.
    tables->Put("Database/ShopCharacter.json",
                R"({"values":[{"ID":"Jedi","UnlockByDefault":1,"UnlockPrice":0,"UnlockType":"Medal"},)"
                R"({"ID":"Agent","UnlockByDefault":0,"UnlockPrice":9,"UnlockType":"Share"},)"
                R"({"ID":"Commando","UnlockByDefault":2,"UnlockPrice":0,"UnlockType":"Medal"}]})");
    engine::Resources::UseStore(tables);
    // As at start-up: the design tables fill the shop and the settings before the save model reads them.
    const auto loadTables = [] {
        // The shop and the settings are dropped first, so that Init fills new ones and nothing
        // read from an earlier store remains.
        ShopMgr::Destroy();
        GameSettingMgr::Destroy();
        GrombleDatabase::Init();
    };
    loadTables();
    GameSave::Services services;
    services.deviceLanguage = [] { return 0; };
    services.setLanguage = [](int32_t) {};
    GameSave::ResetForTests(services);
    GameSave& save = GameSave::Instance();
    save.LoadSave();
    save.Init();
    EXPECT_EQ(save.MedalAmount(), 750);
    EXPECT_EQ(save.UnlockedCharacter(), (std::vector<std::string>{"Jedi", "Commando"}));

    // The shipped tables: a new player owns Commando and starts with the table's medals.
    engine::Resources::UseStore(engine::ResourceStore::OverFolder(gromble::test::DataDir()));
    // Changing the store does not by itself refill the shop and the settings, so the tables are
    // loaded again before the model is.
    loadTables();
    // The second half must start without save data held over from the first, so that the values
    // checked below are the shipped defaults.
    SaveMgr::ResetForTests();
    GameSave::ResetForTests(services);
    GameSave& shipped = GameSave::Instance();
    shipped.LoadSave();
    shipped.Init();
    EXPECT_TRUE(shipped.IsCharacterUnlocked("Commando"));
    EXPECT_EQ(shipped.MedalAmount(), 0);
}

}  // namespace
