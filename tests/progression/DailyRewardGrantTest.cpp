// What each kind of daily reward row hands out: medals, boosters or a hero, with the sound it plays and the income
// event it sends.

#include <memory>
#include <string>
#include <vector>

#include "SoundTestFixture.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/DailyRewardMgr.h"
#include "progression/GameSave.h"
#include "progression/SaveMgr.h"
#include "progression/TrackingMgr.h"
#include "support/StandInControl.h"

namespace {

using gromble::test::StandInControl;

// Gives each test a fresh in-memory save, fresh managers and a running sound manager with small
// sound packs, so that a reward's effect on the save, the sounds and the sent events can be read
// back separately.
class DailyRewardGrantTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        StandInControl::UseBuiltLibrary();
        SkerraWrapper::ResetForTests();
        // The storage has to be in place before GameSave is reset and initialised on top of it.
        SaveMgr::ResetForTests(std::make_shared<SaveStorage::InMemory>());
        GameSave::Services services;
        // Commando is the only hero unlocked at the start, so KillBill is new to the save when the
        // hero row grants it.
        services.unlockDefaultCharacters = [](GameSave& save) { save.UnlockCharacter("Commando"); };
        services.initialMedal = [] { return 0; };
        services.deviceLanguage = [] { return 0; };
        services.setLanguage = [](int32_t) {};
        GameSave::ResetForTests(services);
        GameSave::Instance().Init();
        TrackingMgr::Destroy();
        DailyRewardMgr::Destroy();
        // The day being claimed is the fourth.
        SaveMgr::Instance().SaveInt(GameSave::KEY_DAILY_REWARD_COUNT, 3);
        // Makes the manager take up the count just stored. A count of 3 means three days claimed,
        // so the income events carry step 4.
        DailyRewardMgr::Instance().UpdateSave();

        // Each pack entry gets its own clip name, so the clip that plays tells which sound was
        // chosen: boom for helicopter boosters, hum for double-medal boosters.
        PutJson("Audios/Soundpack/SceneNodeSoundpackDef", {{"$type", "SceneNodeSoundpackDef"},
                                                           {"airstrikeCollected", {{"name", "boom"}}},
                                                           {"megaCashCollected", {{"name", "hum"}}}});
        PutJson("Audios/Soundpack/Character/KillBill",
                {{"$type", "CharacterSoundpackDef"}, {"m_name", "KillBill"}, {"laugh", {{{"name", "laugh"}}}}});
        manager = &Started();
        Loaded(*manager, {"Action", "Voices"});
        // Whatever the set-up itself sent is dropped, leaving only what the test causes.
        StandInControl::ClearJournal();
    }

    // The managers go first, then the stores beneath them, and the base fixture last, since it was
    // set up first.
    void TearDown() override {
        DailyRewardMgr::Destroy();
        TrackingMgr::Destroy();
        StandInControl::Reset();
        SkerraWrapper::ResetForTests();
        SaveMgr::ResetForTests();
        GameSave::ResetForTests();
        SoundTest::TearDown();
    }

    // The clips now playing on the effect channels and the face channel.
    std::vector<std::string> Playing() const {
        // Effect clips come first and the face clip last. A channel counts only while it plays and
        // has a clip, so silence gives an empty list.
        std::vector<std::string> clips;
        for (const auto& channel : manager->SFXChannels()) {
            if (channel && channel->IsPlaying() && channel->clip) clips.push_back(channel->clip->Name());
        }
        if (engine::AudioSource* face = manager->FacialSource(); face && face->IsPlaying() && face->clip) {
            clips.push_back(face->clip->Name());
        }
        return clips;
    }

    // Points at the manager that SetUp started; it is not owned here.
    SoundMgr* manager = nullptr;
};

TEST_F(DailyRewardGrantTest, EachKindOfRowGrantsWhatItNamesWithItsSoundAndIncome) {
    struct Case {
        const char* what;
        DailyRewardRow row;
        // These are the expected increases, not totals, because all cases share one save.
        int medals, helicopters, doubleMedals;
        const char* hero;
        std::vector<std::string> sounds;
        const char* income;  // the income event's data, or "" for none
    };
    // The first four rows grant something, the last three must change nothing, play nothing and
    // send nothing. Medals are reported as soft_currency1_earned, the other kinds as
    // item_amount01. The hero is reported as one item although its row's amount is 0, and booster
    // keys must match in case.
    const Case cases[] = {
        {"medals", {"Medal", "ignored", 250}, 250, 0, 0, "", {},
         R"({"income_criteria":0,"income_source":205675,"income_step":4,"item_amount01":0,"item_amount02":0,)"
         R"("item_name01":0,"item_name02":0,"progress_index":0,"soft_currency1_earned":250})"},
        {"helicopter boosters", {"Booster", "UI_HELICOPTER_BOOSTER", 2}, 0, 2, 0, "", {"Audios/SFX/boom"},
         R"({"income_criteria":0,"income_source":205675,"income_step":4,"item_amount01":2,"item_amount02":0,)"
         R"("item_name01":281137,"item_name02":0,"progress_index":0,"soft_currency1_earned":0})"},
        {"double-medal boosters", {"Booster", "UI_DOUBLE_MEDAL_BOOSTER", 3}, 0, 0, 3, "", {"Audios/SFX/hum"},
         R"({"income_criteria":0,"income_source":205675,"income_step":4,"item_amount01":3,"item_amount02":0,)"
         R"("item_name01":281136,"item_name02":0,"progress_index":0,"soft_currency1_earned":0})"},
        {"a hero", {"Character", "KillBill", 0}, 0, 0, 0, "KillBill", {"Audios/Voice/laugh"},
         R"({"income_criteria":0,"income_source":205675,"income_step":4,"item_amount01":1,"item_amount02":0,)"
         R"("item_name01":281144,"item_name02":0,"progress_index":0,"soft_currency1_earned":0})"},
        {"a booster the game does not know", {"Booster", "UI_SHIELD_BOOSTER", 5}, 0, 0, 0, "", {}, ""},
        {"a booster key in the wrong case", {"Booster", "ui_helicopter_booster", 5}, 0, 0, 0, "", {}, ""},
        {"a type the game does not know", {"Gem", "", 5}, 0, 0, 0, "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSave& save = GameSave::Instance();
        // Taken before each grant, since earlier cases have already added to the same save.
        const int medals = save.MedalAmount();
        const int helicopters = save.BoosterHelicopterAmount();
        const int doubleMedals = save.BoosterDoubleMedalsAmount();
        const size_t heroes = save.UnlockedCharacter().size();
        // A clip from the previous case could still be playing and would be counted for this one,
        // so both effect and face channels are silenced and the journal emptied.
        for (const auto& channel : manager->SFXChannels()) channel->Stop();
        if (manager->FacialSource()) manager->FacialSource()->Stop();
        StandInControl::ClearJournal();

        // Called on the row directly, without a claim, so neither the waiting time nor the saved
        // day decides which row is granted.
        c.row.GiveReward();
        EXPECT_EQ(save.MedalAmount() - medals, c.medals);
        EXPECT_EQ(save.BoosterHelicopterAmount() - helicopters, c.helicopters);
        EXPECT_EQ(save.BoosterDoubleMedalsAmount() - doubleMedals, c.doubleMedals);
        // An unlocked hero adds exactly one entry; a row with an empty hero name must add none.
        EXPECT_EQ(save.UnlockedCharacter().size() - heroes, std::string(c.hero).empty() ? 0u : 1u);
        if (*c.hero) {
            EXPECT_TRUE(save.IsCharacterUnlocked(c.hero));
        }
        // Compares the whole list, so an extra sound fails as well as a missing one.
        EXPECT_EQ(Playing(), c.sounds);
        const auto events = StandInControl::SentTrackingEvents();
        if (*c.income) {
            // Exactly one event per grant, checked before the first one is read.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0]["type"], TrackingEvents::TRACKING_EVENTS_CURRENCY_ITEM_INCOMES);
            EXPECT_EQ(events[0]["data"], nlohmann::ordered_json::parse(c.income));
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
    // An unknown type is reported by name in a warning, besides granting nothing.
    EXPECT_TRUE(Warned("Daily reward type is not found : Gem"));
}

}  // namespace
