// A claimed reward end to end on the native stand-in's save on a real disk, with the game killed at each moment
// between the claim and the next save.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ProgressionFixture.h"
#include "StartedSaveService.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

class OwedMedalsTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // Only the path is chosen here. FreshInstall creates the folder and points the library at
        // it, so a test calls that before it starts the managers.
        folder = fs::path(gromble::test::BinaryDir()) / "test_saves" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The tests claim only the first stage: 10 kills pay 75, and the next threshold of 50
        // stays out of reach.
        AchievementTable({{"AC_ENEMY_KILL", {10, 50, 100, 500}, {75, 150, 300, 600}}});
    }

    void TearDown() override {
        fs::remove_all(folder);
        ProgressionTest::TearDown();
    }

    // The folder is emptied and set as the data path before Kill puts a new service over it, so
    // the next StartManagers finds no save. Tests with several cases call this for each, or a case
    // would start from the reward the one before it left.
    void FreshInstall() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        OnlineLibsCBridge::OLCB_SetApplicationDataPath(folder.string());
        Kill();
    }

    // The process ends without a word: nothing in memory survives, only what reached the disk.
    static void Kill() {
        // No save is made before the managers go, so unsaved changes are lost as in a real kill.
        // The new service works on the same folder.
        DropManagers();
        SaveMgr::ResetForTests(std::make_shared<StartedService>());
    }

    // A missing file reads as empty text, so it gives a dictionary without the key instead of a
    // failure here.
    SaveMgr::SaveDict DiskSave() const {
        std::ifstream in(folder / SaveMgr::fileName, std::ios::binary);
        return SaveMgr::ConvertStringToDict(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    std::string OnDisk(std::string_view key) const {
        const SaveMgr::SaveDict dict = DiskSave();
        const std::string* value = dict.Find(key);
        return value ? *value : "<none>";
    }

    // The last two keys in file order, joined by a comma, or an empty string when there are fewer
    // than two.
    std::string LastKeysOnDisk() const {
        const SaveMgr::SaveDict dict = DiskSave();
        const auto& entries = dict.Entries();
        return entries.size() < 2 ? "" : entries[entries.size() - 2].first + "," + entries.back().first;
    }

    fs::path folder;
};

// Whichever case applies, the balance must end at INITIAL_MEDAL + 75: through the landing and its
// save, or through the owed amount the next launch finds on disk.
TEST_F(OwedMedalsTest, AClaimPaysExactlyOnceWhereverTheGameIsKilled) {
    struct Case {
        const char* when;
        bool coinsLand;
        bool savedAfterLanding;
    };
    const Case cases[] = {
        {"killed while the coins fly", false, false},
        {"killed after the coins landed, before a save", true, false},
        {"killed after the coins landed and the game saved", true, true},
    };
    constexpr int32_t REWARD = 75;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        FreshInstall();
        GameSave& save = StartManagers();
        ASSERT_TRUE(save.Save());
        EXPECT_EQ(OnDisk(GameSave::KEY_OWED_MEDALS), "<none>") << "a save without claims has no owed medals";

        Record().Add(RecordElement::ENEMY_KILL, 10);
        // The row is looked up again after each start, because Kill destroys the manager it came
        // from.
        AchievementRow& row = *AchievementMgr::Instance().Data()[0];
        row.Update();
        ASSERT_EQ(row.ClaimReward(), REWARD);
        // The claim's own save holds the new stage and the medals, not yet in the balance.
        EXPECT_EQ(OnDisk(GameSave::KEY_ACHIEVEMENT), "1");
        EXPECT_EQ(OnDisk(GameSave::KEY_OWED_MEDALS), "75");
        EXPECT_EQ(OnDisk(GameSave::KEY_MEDAL_AMOUNT), std::to_string(INITIAL_MEDAL));
        // The owed amount comes after the older keys instead of being inserted among them.
        EXPECT_EQ(LastKeysOnDisk(), "watchedIntro,OwedMedals");
        EXPECT_EQ(save.MedalAmount(), INITIAL_MEDAL);

        if (c.coinsLand) {
            // The return value is the amount really moved into the balance: 75 the first time,
            // then 0 because the debt is used up.
            EXPECT_EQ(save.CollectOwedMedals(REWARD), REWARD);
            EXPECT_EQ(save.MedalAmount(), INITIAL_MEDAL + REWARD);
            EXPECT_EQ(save.CollectOwedMedals(REWARD), 0) << "coins landing twice pay once";
        }
        if (c.savedAfterLanding) {
            ASSERT_TRUE(save.Save());
        }
        // Coins that landed without a save leave the disk as if they were still flying: the old
        // balance and 75 owed. The next launch has to settle both cases alike.
        Kill();

        // Two more launches, each saving: the reward is in the balance once, and the stage is not claimable again.
        for (int launch = 0; launch < 2; ++launch) {
            GameSave& next = StartManagers();
            EXPECT_EQ(next.MedalAmount(), INITIAL_MEDAL + REWARD) << "launch " << launch;
            EXPECT_EQ(next.OwedMedals(), 0);
            AchievementRow& again = *AchievementMgr::Instance().Data()[0];
            EXPECT_EQ(again.Stage(), 1);
            // At most 10 kills are on record, short of the second stage's 50, so the claim answers
            // -1.
            EXPECT_EQ(again.ClaimReward(), -1);
            ASSERT_TRUE(next.Save());
            // Once written, the key stays in the save with a zero. The second launch therefore
            // loads a settled debt, and a balance of INITIAL_MEDAL + 150 would show it was paid
            // again.
            EXPECT_EQ(OnDisk(GameSave::KEY_OWED_MEDALS), "0");
            EXPECT_EQ(OnDisk(GameSave::KEY_MEDAL_AMOUNT), std::to_string(INITIAL_MEDAL + REWARD));
            Kill();
        }
    }
}

// A launch that finds medals owed and is killed again before it saves must not pay them a second time.
TEST_F(OwedMedalsTest, RepeatedKillsBeforeASaveStillPayOnce) {
    FreshInstall();
    StartManagers();
    Record().Add(RecordElement::ENEMY_KILL, 10);
    AchievementMgr::Instance().Data()[0]->Update();
    ASSERT_EQ(AchievementMgr::Instance().Data()[0]->ClaimReward(), 75);
    // The loop never calls Save, so a payment that piled up from launch to launch would reach
    // INITIAL_MEDAL + 225 by the third.
    for (int launch = 0; launch < 3; ++launch) {
        Kill();
        EXPECT_EQ(StartManagers().MedalAmount(), INITIAL_MEDAL + 75) << "launch " << launch;
    }
}

// The same for a mission: the claim frees its slot and owes the reward in one save, so the mission can neither
// be claimed again nor its medals lost.
TEST_F(OwedMedalsTest, AMissionClaimPaysOnceAndIsGoneWhereverTheGameIsKilled) {
    // The first three missions fill the slots and the fourth is the replacement: claiming No 0
    // puts No 3 in its place, which gives "3:1:2" below.
    ASSERT_TRUE(resources->Put("Database/MiniMissionDes.json", R"({"values":[
        {"ID":"MM_DASH","No":0,"Amount":10,"Reward":60,"Icon":"a"},
        {"ID":"MM_DOUBLE_JUMP","No":1,"Amount":15,"Reward":40,"Icon":"b"},
        {"ID":"MM_SWIPE_DOWN","No":2,"Amount":10,"Reward":40,"Icon":"c"},
        {"ID":"MM_ENEMY_KILL","No":3,"Amount":5,"Reward":50,"Icon":"d"}]})"));
    // Kill destroys the mission manager, so each launch sets the services again before Init. The
    // lambda returns a pointer because its deduced return type would otherwise make a copy of the
    // save.
    const auto startMissions = [this] {
        GameSave& save = StartManagers();
        MiniMissionMgr::Services services;
        services.isPlaying = [] { return true; };
        MiniMissionMgr::Instance().SetServices(services);
        MiniMissionMgr::Instance().Init();
        return &save;
    };
    // Reads slot 0 at each call, since a claim puts another mission there.
    const auto dashes = [] { return MiniMissionMgr::Instance().Missions()[0]; };
    const bool landings[] = {false, true};
    constexpr int32_t REWARD = 60;
    for (const bool coinsLand : landings) {
        SCOPED_TRACE(coinsLand ? "killed after the coins landed" : "killed while the coins fly");
        FreshInstall();
        GameSave& save = *startMissions();
        Record().Add(RecordElement::DASH, 10);
        MiniMissionMgr::Instance().Update();
        ASSERT_TRUE(dashes()->IsCompleted());
        ASSERT_TRUE(save.Save());
        EXPECT_EQ(OnDisk(GameSave::KEY_CURRENT_MISSION), "1,0,0");

        // A screen's row that holds the coins in flight.
        struct Row : MiniMissionMgr::RowItem {
            void SetNextMissionData(std::shared_ptr<MiniMissionBase>) override {}
            // Keeps the callback instead of running it, so the test decides whether the coins land
            // before the kill.
            void StartTransition(bool, std::function<void()> callback) override { arrival = std::move(callback); }
            std::function<void()> arrival;
        } row;
        // A pointer of the test's own, so the old mission can still be offered for a claim after
        // its slot is refilled and its manager destroyed.
        const MiniMissionMgr::Mission claimed = dashes();
        ASSERT_TRUE(MiniMissionMgr::Instance().ClaimMission(claimed.get(), &row));
        EXPECT_EQ(OnDisk(GameSave::KEY_DONE_MISSION), "3:1:2");
        EXPECT_EQ(OnDisk(GameSave::KEY_CURRENT_MISSION), "0,0,0");
        EXPECT_EQ(OnDisk(GameSave::KEY_OWED_MEDALS), "60");
        // The landing is not saved, so the disk holds 60 owed in both cases and the next launch
        // must pay it.
        if (coinsLand) row.arrival();
        Kill();

        for (int launch = 0; launch < 2; ++launch) {
            GameSave& next = *startMissions();
            EXPECT_EQ(next.MedalAmount(), INITIAL_MEDAL + REWARD) << "launch " << launch;
            EXPECT_EQ(MiniMissionMgr::Instance().Missions()[0]->GetSerial(), 3);
            EXPECT_FALSE(MiniMissionMgr::Instance().Missions()[0]->IsCompleted());
            // The completion is counted with the claim and must not be counted again by a later
            // launch.
            EXPECT_EQ(Record().Get(RecordElement::MINIMISSION_COMPLETED), 1);
            EXPECT_FALSE(MiniMissionMgr::Instance().ClaimMission(claimed.get(), nullptr));
            ASSERT_TRUE(next.Save());
            Kill();
        }
    }
}

}  // namespace
