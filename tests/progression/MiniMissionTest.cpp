// Missions over small mission tables held in memory, the save model of SaveTest, the real run record, and the
// native stand-in for store prices and analytics. The game core and the screens are stand-ins that record what
// the manager shows them.

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <set>

#include "ProgressionFixture.h"
#include "engine/platform/Random.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "support/TempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using gromble::test::StandInControl;
using E = RecordElement;
using Positions = std::vector<int32_t>;

// A mission row of a screen: keeps what it was given and holds the flying coins until the test lands them.
struct RowStandIn : MiniMissionMgr::RowItem {
    // Keeps a share of the mission, so a test can compare it with what the slot holds after the
    // call.
    void SetNextMissionData(std::shared_ptr<MiniMissionBase> data) override { next = std::move(data); }
    // A skip takes coins away and reports back at once. A claim's callback is kept in arrival,
    // which lets a test look at the state between the claim and the landing.
    void StartTransition(bool isMinusCoins, std::function<void()> callbackCoinFlying) override {
        ++transitions;
        minusCoins = isMinusCoins;
        if (isMinusCoins) callbackCoinFlying();
        else arrival = std::move(callbackCoinFlying);
    }
    // Emptied before the call, so a second Land does nothing and a transition started from within
    // the callback is not wiped out. The explicit nullptr is needed because a moved-from
    // std::function has no specified state.
    void Land() {
        std::function<void()> landing = std::move(arrival);
        arrival = nullptr;
        if (landing) landing();
    }

    // Stays null when the manager refuses a claim or skip, which is how tests see that the row was
    // left alone.
    std::shared_ptr<MiniMissionBase> next;
    int transitions = 0;
    bool minusCoins = false;
    std::function<void()> arrival;
};

// Equality over all four members lets a test match a whole notice at once, sounds included.
struct Notice {
    std::string description;
    std::string icon;
    SoundDefine::UI appear;
    SoundDefine::UI disappear;
    bool operator==(const Notice&) const = default;
};

// Gives gmock readable output when notices do not match; the sounds are printed as their numbers.
std::ostream& operator<<(std::ostream& out, const Notice& n) {
    return out << "{" << n.description << ", " << n.icon << ", " << static_cast<int>(n.appear) << ", "
               << static_cast<int>(n.disappear) << "}";
}

// Counters no special mission follows, so that only the missions a test means to complete complete.
const E PLAIN_COUNTERS[] = {E::DASH,          E::DOUBLE_JUMP,     E::SWIPE_DOWN,       E::ENEMY_KILL,
                            E::GET_POWER_UP,  E::OBSTACLE_DESTROY, E::DESTROY_BARREL,  E::RESCUE_CHARACTER,
                            E::ENEMY_KILL_BY_DASH, E::USE_BOOSTER, E::FRENZY,          E::GET_AIRSTRIKE};

// Missions count on the shared run record and live in the slots of the MiniMissionMgr singleton. A
// test writes a table, starts the missions, grows counters through Record() and calls Update() as
// a frame would. The manager's answers land in the fields below through the services given to it.
// DropManagers followed by StartMissions plays a new launch over the same stored files.
class MiniMissionTest : public ProgressionTest {
protected:
    // The base comes first because it prepares the resources the table is written to. The
    // achievement table is empty, so no achievement can complete on the counters these tests grow.
    void SetUp() override {
        ProgressionTest::SetUp();
        AchievementTable({});
    }

    struct Row {
        E counter;
        int32_t amount;
        int32_t reward;
    };

    // The mission table, "No" numbered by position as the shipped one is.
    void MissionTable(const std::vector<Row>& rows) {
        // ID and icon derive from the counter's name: DASH gives "MM_DASH" and "ico_MM_DASH",
        // which is what the tests expect as text key and notice icon.
        std::string text;
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string id = "MM_" + std::string(RecordElementName(rows[i].counter));
            // The separator goes before each entry but the first, so a table of any length, even
            // none, stays valid JSON.
            if (!text.empty()) text += ",";
            text += R"({"ID":")" + id + R"(","No":)" + std::to_string(i) + R"(,"Amount":)" +
                    std::to_string(rows[i].amount) + R"(,"Reward":)" + std::to_string(rows[i].reward) +
                    R"(,"Icon":"ico_)" + id + "\"}";
        }
        ASSERT_TRUE(resources->Put("Database/MiniMissionDes.json", "{\"values\":[" + text + "]}"));
    }

    // n rows going round the plain counters, row i asking for 10 + i and paying 50 + i.
    void NumberedTable(int n) {
        std::vector<Row> rows;
        // The counters repeat after twelve rows: row 12 follows DASH again, asks for 22 and pays
        // 62. Rows of a longer table are therefore told apart by their number, not by their
        // counter.
        for (int i = 0; i < n; ++i) rows.push_back({PLAIN_COUNTERS[i % std::size(PLAIN_COUNTERS)], 10 + i, 50 + i});
        MissionTable(rows);
    }

    void EnglishTexts(const std::string& entries) {
        // The pack must be in place before the switch, which is when it is read. Tests that skip
        // this call see text keys in place of descriptions.
        ASSERT_TRUE(resources->Put("Localizations/English.txt", entries));
        Localization::Instance().SetLanguage(0);
    }

    // Start-up of the global managers with the missions after the run record, and the stand-ins plugged in.
    MiniMissionMgr& StartMissions() {
        // The run record has to exist before the missions that count on it, and the services must
        // be set before Init, so that the manager never runs without them.
        StartManagers();
        MiniMissionMgr& manager = MiniMissionMgr::Instance();
        MiniMissionMgr::Services services;
        // The flags are read through this at the time of the call, so a test can change playing or
        // inSequence between two frames.
        services.isPlaying = [this] { return playing; };
        services.isInSequence = [this] { return inSequence; };
        services.showNotice = [this](const std::string& description, const std::string& icon, SoundDefine::UI in,
                                     SoundDefine::UI out) { notices.push_back({description, icon, in, out}); };
        services.showOkDialog = [this](const std::string& title, const std::string& text) {
            dialogs.push_back(title + " | " + text);
        };
        services.refreshUI = [this] { ++refreshes; };
        manager.SetServices(services);
        manager.Init();
        return manager;
    }

    static MiniMissionMgr& Missions() { return MiniMissionMgr::Instance(); }
    // A reference into the manager's own slots: after a claim or skip the same reference shows the
    // new mission. Tests that still need the old one copy the shared pointer first.
    static const MiniMissionMgr::Mission& Slot(int slot) { return Missions().Missions()[static_cast<size_t>(slot)]; }

    // The table row each slot holds, taken from the save model and not from the missions, so it
    // also checks that the two stay in step.
    static Positions Held() {
        const MiniMissionDone& done = GameSave::Instance().DoneMission();
        return {done.GetIDAt(0), done.GetIDAt(1), done.GetIDAt(2)};
    }

    static std::vector<bool> Completed() {
        std::vector<bool> completed;
        // An empty slot counts as not completed.
        for (const auto& mission : Missions().Missions()) completed.push_back(mission && mission->IsCompleted());
        return completed;
    }

    // The player grows the slot's counter by what its mission asks, and the next frame sees it.
    static void Complete(int slot) {
        // Adds the mission's whole amount, which is enough whatever the run has counted so far.
        // Update only checks during a run, so playing must be true.
        Record().Add(Slot(slot)->Id(), Slot(slot)->Amount());
        Missions().Update();
        ASSERT_TRUE(Slot(slot)->IsCompleted());
    }

    // Enough for any walk in these tests: 60 skips at the built-in price of 500 cost 30000.
    static void RichPlayer() { GameSave::Instance().SetMedalAmount(1000000); }

    bool playing = true;
    bool inSequence = false;
    std::vector<Notice> notices;
    std::vector<std::string> dialogs;
    int refreshes = 0;
};

TEST_F(MiniMissionTest, TheSlotsWalkThroughTheTableTogetherWhicheverSlotIsFreed) {
    NumberedTable(20);
    StartMissions();
    RichPlayer();
    EXPECT_EQ(Held(), (Positions{0, 1, 2}));

    struct Step {
        bool claim;  // else a skip
        int slot;
        Positions after;
    };
    // A freed slot gets the highest row handed out so far plus one, whichever slot it is. From 0,
    // 1, 2 the claim of slot 1 gives row 3, the skip of slot 0 row 4, and so on up to row 7 in
    // slot 1. Claims and skips are mixed because both draw on the same sequence.
    const Step steps[] = {
        {true, 1, {0, 3, 2}}, {false, 0, {4, 3, 2}}, {true, 2, {4, 3, 5}},
        {false, 2, {4, 3, 6}}, {true, 1, {4, 7, 6}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.claim ? "claim" : "skip") + " of slot " + std::to_string(step.slot));
        // The coins of a claim are never landed here: the slot gets its next mission without
        // waiting for them.
        RowStandIn row;
        if (step.claim) {
            Complete(step.slot);
            ASSERT_TRUE(Missions().ClaimMission(Slot(step.slot).get(), &row));
        } else {
            ASSERT_TRUE(Missions().SkipMission(Slot(step.slot).get(), &row));
        }
        EXPECT_EQ(Held(), step.after);
        // The row shows the slot's new mission, an open one of the row handed out.
        EXPECT_EQ(row.next, Slot(step.slot));
        EXPECT_EQ(Slot(step.slot)->GetSerial(), step.after[step.slot]);
        EXPECT_FALSE(Slot(step.slot)->IsCompleted());
    }
    EXPECT_EQ(Missions().MaxSerialMission(), 7);
    EXPECT_FALSE(GameSave::Instance().IsDoneAllMission());

    ASSERT_TRUE(GameSave::Instance().Save());
    // The save keeps one row number per slot, in slot order.
    EXPECT_EQ(StoredValue(GameSave::KEY_DONE_MISSION), "4:7:6");
}

// Walks a table to its end and far past it, skipping slot after slot, and answers every row handed out.
Positions WalkPastTheEnd(int steps) {
    // Uses EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    Positions handed;
    for (int step = 0; step < steps; ++step) {
        const int slot = step % MiniMissionMgr::MISSION_COUNT;
        // The row item may be null: the skip then happens without a transition to play.
        EXPECT_TRUE(MiniMissionMgr::Instance().SkipMission(MiniMissionMgr::Instance().Missions()[slot].get(), nullptr));
        handed.push_back(GameSave::Instance().DoneMission().GetIDAt(slot));
    }
    return handed;
}

TEST_F(MiniMissionTest, OnceEveryRowWasHandedOutFreedSlotsDrawAFreeOneOfTheLastRows) {
    struct Case {
        int rows;
        int windowFirst;  // the draw's rows: windowFirst to rows - 1
    };
    // The draw covers the last eight rows: of 20 rows that is 12 to 19. Tables with fewer than
    // eight rows are drawn from as a whole. Four rows is the tightest case with a choice left: two
    // are held by the other slots and one was just freed, so exactly one remains.
    const Case cases[] = {{20, 12}, {6, 0}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        // Both the stored files and the managers must go, or the next table would start with the
        // slots and the finished flag of the one before.
        storage->files.clear();
        DropManagers();
        NumberedTable(c.rows);
        // Seeded before the missions start, so that each later draw follows from the seed and the
        // order of skips.
        engine::Random::InitState(17);
        StartMissions();
        RichPlayer();

        // Plenty for the set below to fill. With 20 rows the first 17 skips hand out rows 3 to 19
        // in order, which leaves 43 draws for a window of eight.
        constexpr int STEPS = 60;
        std::set<int32_t> drawn;
        for (int step = 0; step < STEPS; ++step) {
            const int slot = step % MiniMissionMgr::MISSION_COUNT;
            const Positions before = Held();
            // Must be worked out before the skip. The flag alone is not enough: when the last row
            // has just been handed out it is still unset, and the next skip is the first draw. The
            // highest held row alone is not enough either, since later draws can leave the last
            // row unheld.
            const bool drawing = GameSave::Instance().IsDoneAllMission() ||
                                 *std::max_element(before.begin(), before.end()) == c.rows - 1;
            ASSERT_TRUE(Missions().SkipMission(Slot(slot).get(), nullptr));
            const Positions after = Held();
            const int32_t row = after[slot];
            if (!drawing) {
                // Until the table's end the order is strict, so the new row is the highest held
                // one plus one.
                EXPECT_EQ(row, *std::max_element(before.begin(), before.end()) + 1) << "step " << step;
                continue;
            }
            EXPECT_TRUE(GameSave::Instance().IsDoneAllMission());
            EXPECT_GE(row, c.windowFirst) << "step " << step;
            EXPECT_LT(row, c.rows) << "step " << step;
            EXPECT_NE(row, before[slot]) << "the mission just freed came back at once, step " << step;
            // The other slots are untouched by the skip, so comparing with their rows after it is
            // enough to find a duplicate.
            for (int other = 0; other < MiniMissionMgr::MISSION_COUNT; ++other) {
                if (other == slot) continue;
                EXPECT_NE(row, after[other]) << "two slots hold row " << row;
            }
            drawn.insert(row);
        }
        // The rows in the set were checked against the window one by one, so an equal count means
        // that each row of it came up at least once.
        EXPECT_EQ(static_cast<int>(drawn.size()), c.rows - c.windowFirst) << "the draw wraps round its whole window";
        EXPECT_TRUE(problems.empty()) << problems.front();

        // The same seed hands out the same missions.
        storage->files.clear();
        DropManagers();
        engine::Random::InitState(17);
        StartMissions();
        RichPlayer();
        // The walk is run twice from the same start: empty storage, fresh managers, the same seed.
        // Leaving out one of the three would let the second walk begin from another state.
        const Positions first = WalkPastTheEnd(STEPS);
        storage->files.clear();
        DropManagers();
        engine::Random::InitState(17);
        StartMissions();
        RichPlayer();
        EXPECT_EQ(WalkPastTheEnd(STEPS), first);
    }
}

// With no more rows than slots every row is always held: the draw must end, and the slot keeps its row.
TEST_F(MiniMissionTest, ATableOfThreeRowsGivesTheFreedSlotItsOwnRowAgain) {
    NumberedTable(3);
    StartMissions();
    RichPlayer();
    for (int slot : {0, 2, 1, 0}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        Complete(slot);
        // This copy keeps the old mission alive after the slot lets go of it. Its address then
        // cannot be reused, so the pointer comparison below really tells a fresh mission from the
        // old one.
        const MiniMissionMgr::Mission claimed = Slot(slot);
        ASSERT_TRUE(Missions().ClaimMission(claimed.get(), nullptr));
        EXPECT_EQ(Held(), (Positions{0, 1, 2}));
        EXPECT_NE(Slot(slot), claimed) << "a fresh mission of the same row";
        EXPECT_FALSE(Slot(slot)->IsCompleted());
    }
    // The three rows are in the slots from the start, so the first claim already finds nothing
    // further to hand out.
    EXPECT_TRUE(GameSave::Instance().IsDoneAllMission());
    // Fatal, because front() on the next line needs an entry.
    ASSERT_FALSE(problems.empty());
    EXPECT_THAT(problems.front(), HasSubstr("keeps its row"));
}

TEST_F(MiniMissionTest, AnOpenMissionCountsWithinOneRunAndACompletedOneWaitsForItsClaim) {
    MissionTable({{E::DASH, 10, 60}, {E::DOUBLE_JUMP, 15, 40}, {E::SWIPE_DOWN, 10, 40}, {E::ENEMY_KILL, 5, 50}});
    EnglishTexts("MM_DASH=Dash {0} times\n");
    int laughs = 0;
    CountingMission::SetFinishNotice([&laughs] { ++laughs; });
    StartMissions();
    // A copy of the pointer, so that the same mission is followed through the runs.
    const MiniMissionMgr::Mission dashes = Slot(0);
    EXPECT_EQ(dashes->GetDescription(), "Dash 10 times");
    EXPECT_EQ(dashes->GetReward(), 60);

    // The run starts with 40 dashes done in earlier runs; this one ends at 47.
    Record().Add(E::DASH, 40);
    // NewRun takes the counter's present value as the starting point. The counter stands at 40, so
    // 7 more dashes make 47 - 40 = 7 and not 47.
    Missions().NewRun();
    Record().Add(E::DASH, 7);
    Missions().Update();
    EXPECT_EQ(dashes->GetProcessString(), "7 / 10");
    EXPECT_FALSE(dashes->IsCompleted());

    // The next run counts again from 47.
    Missions().NewRun();
    EXPECT_EQ(dashes->GetProcessString(), "0 / 10");
    // One short: the counter reaches 56, which is 9 after the start at 47. The single dash that
    // follows makes it 10.
    Record().Add(E::DASH, 9);
    Missions().Update();
    EXPECT_FALSE(dashes->IsCompleted());
    Record().Add(E::DASH, 1);
    Missions().Update();
    EXPECT_TRUE(dashes->IsCompleted());
    EXPECT_EQ(dashes->GetProcessString(), "10 / 10");
    EXPECT_THAT(notices, ElementsAre(Notice{"Dash 10 times", "ico_MM_DASH", SoundDefine::UI::OBJECTIVE_COMPLETE_IN,
                                            SoundDefine::UI::OBJECTIVE_COMPLETE_OUT}));
    EXPECT_EQ(laughs, 1);

    // Completed, it stays so across runs and shows no second notice.
    Missions().NewRun();
    Record().Add(E::DASH, 30);
    Missions().Update();
    EXPECT_TRUE(dashes->IsCompleted());
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(laughs, 1);

    // And across a launch.
    ASSERT_TRUE(GameSave::Instance().Save());
    // One flag per slot, with 1 for a completed mission that waits for its claim.
    EXPECT_EQ(StoredValue(GameSave::KEY_CURRENT_MISSION), "1,0,0");
    DropManagers();
    StartMissions();
    EXPECT_EQ(Completed(), (std::vector<bool>{true, false, false}));
}

TEST_F(MiniMissionTest, TheSpecialMissionsAskForTheNextThousandAndForANewBest) {
    // Slot 2 already asks for 1000 distance units: the thousand-units mission asks for the next thousand.
    MissionTable({{E::DASH, 10, 60}, {E::DOUBLE_JUMP, 15, 40}, {E::DISTANCE, 1000, 40}, {E::ENEMY_KILL, 5, 50}});
    EnglishTexts("MM_DISTANCE=Run {0} m\nMS_FINISH_1000M=Reach {0} m\nMS_NEW_RECORD=Beat {0} m\n");
    StartMissions();
    // Looks the entry up again on each call, because the manager replaces or empties it when a
    // special mission completes.
    const auto special = [](int entry) { return Missions().SpecialMissions()[static_cast<size_t>(entry)]; };
    ASSERT_TRUE(special(0));
    // A thousand is already what slot 2 asks for, so the mission starts at the next one. The text
    // shows the same figure with the English separator.
    EXPECT_EQ(special(0)->Amount(), 2000);
    EXPECT_EQ(special(0)->GetDescription(), "Reach 2,000 m");
    EXPECT_EQ(special(0)->GetReward(), 0);
    EXPECT_FALSE(special(1)) << "no best distance yet";

    constexpr auto IN = SoundDefine::UI::OBJECTIVE_COMPLETE_IN;
    constexpr auto OUT = SoundDefine::UI::OBJECTIVE_COMPLETE_OUT;
    // Passes slot 2's 1000 but stays one unit below the special mission's 2000, so only the slot
    // mission gives notice.
    Record().Add(E::DISTANCE, 1999);
    Missions().Update();
    EXPECT_THAT(notices, ElementsAre(Notice{"Run 1,000 m", "ico_MM_DISTANCE", IN, OUT}));
    Record().Add(E::DISTANCE, 1);
    Missions().Update();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1], (Notice{"Reach 2,000 m", "Record", IN, OUT}));
    // The next one asks for a thousand more from there.
    EXPECT_EQ(special(0)->Amount(), 1000);
    // The amount counts from the 2000 units just reached, while the text names the total: 2000 +
    // 1000 = 3000. At 2999 nothing may complete yet.
    EXPECT_EQ(special(0)->GetDescription(), "Reach 3,000 m");
    EXPECT_EQ(Missions().LastDistance(), 3000);
    Record().Add(E::DISTANCE, 999);
    Missions().Update();
    EXPECT_EQ(notices.size(), 2u);

    // With a best of 800 the next run's mission completes at 801, once.
    Record().Set(E::DISTANCE_BEST, 800);
    // The mission for a new best is set up when a run begins, so the best distance has to be in
    // the record before this call.
    Missions().NewRun();
    ASSERT_TRUE(special(1));
    notices.clear();
    // Equalling the best is not beating it: 800 shows nothing, 801 completes the mission.
    Record().Add(E::DISTANCE, 800);
    Missions().Update();
    EXPECT_TRUE(notices.empty());
    Record().Add(E::DISTANCE, 1);
    Missions().Update();
    EXPECT_THAT(notices, ElementsAre(Notice{"Beat 801 m", "Record", SoundDefine::UI::NEW_RECORD_IN, OUT}));
    // The entry is emptied on completion, so the notice cannot come twice in a run.
    EXPECT_FALSE(special(1));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(MiniMissionTest, NoticesWaitForTheEndOfASequenceOnlyForSpecialMissions) {
    MissionTable({{E::DASH, 10, 60}, {E::DOUBLE_JUMP, 15, 40}, {E::SWIPE_DOWN, 10, 40}, {E::ENEMY_KILL, 5, 50}});
    StartMissions();

    // Outside a run nothing is checked.
    playing = false;
    // The counter grows although no run is on. Update passes over it, and the first frame after
    // playing is set again finds the full 15 and completes the mission.
    Record().Add(E::DOUBLE_JUMP, 15);
    Missions().Update();
    EXPECT_FALSE(Slot(1)->IsCompleted());
    playing = true;
    Missions().Update();
    ASSERT_TRUE(Slot(1)->IsCompleted());
    ASSERT_EQ(notices.size(), 1u);
    notices.clear();

    // During a sequence both a slot mission and the thousand-units mission complete.
    inSequence = true;
    Record().Add(E::DASH, 10);
    Record().Add(E::DISTANCE, 1000);
    // Several frames, to show that the completed missions stay quiet for as long as the sequence
    // lasts and not just in the frame they completed.
    for (int frame = 0; frame < 3; ++frame) Missions().Update();
    EXPECT_TRUE(Slot(0)->IsCompleted());
    EXPECT_TRUE(notices.empty());

    // The first frame after it shows the special one; the slot mission stays completed and silent.
    inSequence = false;
    // Called twice, so that a waiting notice repeated on the next frame would be caught. The
    // description is the bare key because this test loads no texts.
    Missions().Update();
    Missions().Update();
    EXPECT_THAT(notices, ElementsAre(Notice{"MS_FINISH_1000M", "Record", SoundDefine::UI::OBJECTIVE_COMPLETE_IN,
                                            SoundDefine::UI::OBJECTIVE_COMPLETE_OUT}));
    EXPECT_TRUE(Slot(0)->IsCompleted());
}

TEST_F(MiniMissionTest, ASkipCostsTheStorePriceOrTheBuiltInOneAndNeedsTheWholePrice) {
    gromble::test::TempFolder folder;
    struct Case {
        const char* what;
        std::optional<int> storePrice;
        int32_t price;
    };
    // Only a store price above zero replaces the built-in 500; a price of 0 does not make the skip
    // free.
    const Case cases[] = {
        {"no store price", std::nullopt, 500},
        {"a store price of 250", 250, 250},
        {"a store price of 0", 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a launch of its own. Storage, managers, wrapper and native library are all
        // cleared, so the price of one case cannot reach the next.
        storage->files.clear();
        DropManagers();
        SkerraWrapper::ResetForTests();
        StandInControl::Reset();
        OnlineLibsCBridge::OLCB_SetApplicationDataPath(folder.path.string());
        // Without a store price the list stays empty but is still an array, so the store has no
        // skip item at all.
        nlohmann::json items = nlohmann::json::array();
        if (c.storePrice) {
            items.push_back({{"name", "skip_mission"},
                             {"_id", "id-skip"},
                             {"amount", 1},
                             {"prices", {{{"currency", "medal"}, {"price", *c.storePrice}, {"replaced_price", 0}}}}});
        }
        // The library brings the store down when its account service starts.
        ASSERT_TRUE(StandInControl::LoadScript({{"offlineStore", {{"items", items}}}}));
        StandInControl::SetNetwork(true);
        // The callback is only queued here; the update on the next line delivers it. By the time
        // the missions start, the store's price is known.
        ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "OrrinInit"}, {"opCode", 501}}));
        OnlineLibsCBridge::OLCB_OnUpdate(0);

        NumberedTable(5);
        StartMissions();
        EXPECT_EQ(MiniMissionMgr::GetSkipPrice(), c.price);
        GameSave& save = GameSave::Instance();
        // Forgets what starting up may have reported, so that the counts below cover the skips
        // alone.
        StandInControl::ClearJournal();

        // One medal short: the dialog, and nothing else.
        save.SetMedalAmount(c.price - 1);
        RowStandIn row;
        EXPECT_FALSE(Missions().SkipMission(Slot(0).get(), &row));
        EXPECT_THAT(dialogs, ElementsAre("UI_ERROR_MEDALS | UI_NOT_ENOUGHT_MEDAL"));
        EXPECT_EQ(save.MedalAmount(), c.price - 1);
        EXPECT_EQ(Held(), (Positions{0, 1, 2}));
        EXPECT_EQ(row.transitions, 0);
        EXPECT_TRUE(StandInControl::SentTrackingEvents().empty());

        // The whole price: paid and saved at once, the row plays its skip.
        save.SetMedalAmount(c.price);
        EXPECT_TRUE(Missions().SkipMission(Slot(0).get(), &row));
        EXPECT_EQ(save.MedalAmount(), 0);
        EXPECT_EQ(Held(), (Positions{3, 1, 2}));
        // No Save call was made here: the skip itself wrote both the new balance and the new slots
        // to storage.
        EXPECT_EQ(StoredValue(GameSave::KEY_MEDAL_AMOUNT), "0");
        EXPECT_EQ(StoredValue(GameSave::KEY_DONE_MISSION), "3:1:2");
        EXPECT_EQ(row.transitions, 1);
        EXPECT_TRUE(row.minusCoins);
        // Still the one dialog from the refusal. The list belongs to the fixture, so it is emptied
        // for the next case.
        EXPECT_EQ(dialogs.size(), 1u);
        dialogs.clear();

        const auto events = StandInControl::SentTrackingEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["type"], TrackingEvents::TRACKING_EVENTS_CURRENCY_SPENT);
        EXPECT_EQ(events[0]["data"]["item_name"], TrackingEvents::TRACKING_ITEM_NAME_MS_DASH);
        EXPECT_EQ(events[0]["data"]["price"], c.price);
        EXPECT_EQ(events[0]["data"]["spend_action"], TrackingEvents::TRACKING_SPEND_ACTION_SKIP_MISSION);
        EXPECT_EQ(events[0]["data"]["purchase_location"], TrackingEvents::TRACKING_SCREEN_MISSIONS);
        // The step is the amount the skipped mission asked for: row 0 of the numbered table asks
        // for 10.
        EXPECT_EQ(events[0]["data"]["spend_step"], 10);
    }
}

TEST_F(MiniMissionTest, AClaimOwesItsMedalsUntilTheCoinsLandAndReportsTheIncome) {
    NumberedTable(5);
    StartMissions();
    GameSave& save = GameSave::Instance();
    StandInControl::ClearJournal();
    // Row 1 of the numbered table asks for 11 and pays 51, the two numbers that the save and the
    // report must show below.
    Complete(1);
    RowStandIn row;
    ASSERT_TRUE(Missions().ClaimMission(Slot(1).get(), &row));

    // Saved with the slot's next mission; the balance waits for the coins.
    EXPECT_FALSE(row.minusCoins);
    EXPECT_EQ(save.MedalAmount(), INITIAL_MEDAL);
    // The claim is in storage before the coins land: the debt is written together with the new
    // slot row and the cleared completion flag, while the balance has not moved.
    EXPECT_EQ(StoredValue(GameSave::KEY_OWED_MEDALS), "51");
    EXPECT_EQ(StoredValue(GameSave::KEY_DONE_MISSION), "0:3:2");
    EXPECT_EQ(StoredValue(GameSave::KEY_CURRENT_MISSION), "0,0,0");
    EXPECT_EQ(Record().Get(E::MINIMISSION_COMPLETED), 1);
    EXPECT_EQ(refreshes, 0);

    // Landing turns the debt into balance, saves both and refreshes the screen once.
    row.Land();
    EXPECT_EQ(save.MedalAmount(), INITIAL_MEDAL + 51);
    EXPECT_EQ(StoredValue(GameSave::KEY_MEDAL_AMOUNT), std::to_string(INITIAL_MEDAL + 51));
    EXPECT_EQ(StoredValue(GameSave::KEY_OWED_MEDALS), "0");
    EXPECT_EQ(refreshes, 1);

    const auto events = StandInControl::SentTrackingEvents();
    // Landing adds no report of its own; the claim's single one carries the income.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], TrackingEvents::TRACKING_EVENTS_CURRENCY_ITEM_INCOMES);
    EXPECT_EQ(events[0]["data"]["income_source"], TrackingEvents::TRACKING_INCOME_SOURCE_QUEST_COMPLETED);
    EXPECT_EQ(events[0]["data"]["income_criteria"], TrackingEvents::TRACKING_INCOME_CRITERIA_MS_DOUBLE_JUMP);
    EXPECT_EQ(events[0]["data"]["income_step"], 11);
    EXPECT_EQ(events[0]["data"]["soft_currency1_earned"], 51);
}

TEST_F(MiniMissionTest, AClaimOrSkipOfAMissionNoSlotHoldsOpenOrOfAnotherKindIsRefused) {
    NumberedTable(6);
    StartMissions();
    RichPlayer();
    Complete(0);
    // Held by its own pointer, because the case table below passes raw pointers and the slot drops
    // this mission when it is claimed.
    const MiniMissionMgr::Mission claimed = Slot(0);
    ASSERT_TRUE(Missions().ClaimMission(claimed.get(), nullptr));
    // A completed mission of the row slot 1 holds, as a screen left unrefreshed could still show it.
    auto copyOfOpen = std::make_shared<CountingMission>(E::DOUBLE_JUMP, 1, "MM_DOUBLE_JUMP", 11, 51, "ico", 0);
    // It matches slot 1's mission in counter, row, amount and reward and differs only in being
    // completed. The claim must therefore go by the slot's own mission, which is still open, and
    // not by the object passed in.
    copyOfOpen->SetCompelete();
    // Built as the base type, so it has no row or count a slot could be matched with.
    const MiniMissionBase notCounting(E::DASH, 500, "ico");

    struct Case {
        const char* what;
        bool claim;
        const MiniMissionBase* mission;
    };
    const Case cases[] = {
        {"claim of an open mission", true, Slot(2).get()},
        {"claim of the mission just claimed", true, claimed.get()},
        {"claim of a completed copy of an open slot's mission", true, copyOfOpen.get()},
        {"claim of a mission that does not count", true, &notCounting},
        {"skip of the mission just claimed", false, claimed.get()},
        {"skip of a mission that does not count", false, &notCounting},
    };
    // Taken after the accepted claim above, so the loop compares with the state that claim left
    // and not with the start.
    GameSave& save = GameSave::Instance();
    const Positions held = Held();
    const int32_t medals = save.MedalAmount();
    const int32_t owed = save.OwedMedals();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        problems.clear();
        StandInControl::ClearJournal();
        RowStandIn row;
        // Both calls run through the same checks: a refusal returns false, leaves slots, medals
        // and row alone and reports nothing but one log line.
        EXPECT_FALSE(c.claim ? Missions().ClaimMission(c.mission, &row) : Missions().SkipMission(c.mission, &row));
        EXPECT_EQ(Held(), held);
        EXPECT_EQ(save.MedalAmount(), medals);
        EXPECT_EQ(save.OwedMedals(), owed);
        EXPECT_EQ(row.transitions, 0);
        EXPECT_FALSE(row.next);
        EXPECT_TRUE(StandInControl::SentTrackingEvents().empty());
        EXPECT_EQ(problems.size(), 1u) << "refused with a log line";
    }
    // The one completion is the accepted claim of slot 0; the refusals added none.
    EXPECT_EQ(Record().Get(E::MINIMISSION_COMPLETED), 1);
}

TEST_F(MiniMissionTest, SavedSlotsAreReadBackAndRowsOutsideTheTableStartAgain) {
    struct Case {
        const char* doneMission;     // nullptr: not in the save
        const char* currentMission;  // nullptr: not in the save
        int rows;
        Positions held;
        std::vector<bool> completed;
        bool repaired;
    };
    // Slots the save does not name get their own index, so "3:4" leaves row 2 for the third.
    // Completion is read strictly: only an exact "1" counts, not " 1" or "true". In the last case
    // row 2 is outside a table of two, and so is the slot's own index 2, so the slot falls back to
    // row 0 and loses its completion.
    const Case cases[] = {
        {nullptr, nullptr, 5, {0, 1, 2}, {false, false, false}, false},
        {"4:0:3", "1,0,1", 5, {4, 0, 3}, {true, false, true}, false},
        {"3:4", "0,1", 5, {3, 4, 2}, {false, true, false}, false},
        {"1:2:3", "1, 1,true", 5, {1, 2, 3}, {true, false, false}, false},
        // The table shrank under the save: the slot starts again, and the completion was the old row's.
        {"4:9:2", "1,1,1", 5, {4, 1, 2}, {true, false, true}, true},
        {"0:1:2", "0,1,1", 2, {0, 1, 0}, {false, true, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.doneMission ? c.doneMission : "-") + " / " +
                     (c.currentMission ? c.currentMission : "-") + " over " + std::to_string(c.rows) + " rows");
        // The managers go before the new save is stored, so the following start reads that text
        // and nothing from the previous case.
        DropManagers();
        problems.clear();
        std::string text = "SaveVersion=38;";
        if (c.doneMission) text += std::string("DoneMission=") + c.doneMission + ";";
        if (c.currentMission) text += std::string("CurrentMission=") + c.currentMission + ";";
        StoreSave(text);
        NumberedTable(c.rows);
        StartMissions();
        EXPECT_EQ(Held(), c.held);
        EXPECT_EQ(Completed(), c.completed);
        for (int slot = 0; slot < MiniMissionMgr::MISSION_COUNT; ++slot) {
            // The mission built for the slot has to carry the same row as the save, also after a
            // repair.
            EXPECT_EQ(Slot(slot)->GetSerial(), c.held[slot]);
        }
        // A log line is written only when a slot was repaired; values absent from the save are
        // normal and stay silent.
        EXPECT_EQ(!problems.empty(), c.repaired);
        // The repair is what the next save keeps.
        ASSERT_TRUE(GameSave::Instance().Save());
        EXPECT_EQ(StoredValue(GameSave::KEY_DONE_MISSION), GameSave::Instance().DoneMission().GetSaveString());
    }
}

TEST_F(MiniMissionTest, WithoutAMissionTableNothingIsGivenAndTheSavedMissionsStay) {
    // No table is written in this test, so there are no rows to build missions from, although the
    // save names three.
    StoreSave("SaveVersion=38;CurrentMission=1,0,1;DoneMission=3:4:5;");
    StartMissions();
    for (int slot = 0; slot < MiniMissionMgr::MISSION_COUNT; ++slot) EXPECT_FALSE(Slot(slot));
    Record().Add(E::DISTANCE, 5000);
    // Both calls have to cope with empty slots, even with the distance far above a thousand.
    Missions().Update();
    Missions().NewRun();
    ASSERT_TRUE(GameSave::Instance().Save());
    // Saving from the empty slots would give "0,0,0" and lose two completions; the values read at
    // the start must be written back unchanged.
    EXPECT_EQ(StoredValue(GameSave::KEY_CURRENT_MISSION), "1,0,1");
    EXPECT_EQ(StoredValue(GameSave::KEY_DONE_MISSION), "3:4:5");
}

TEST_F(MiniMissionTest, ARandomRowIsOneWhoseCounterNoCurrentMissionFollows) {
    const std::vector<MiniMissionRow> rows = {
        {E::DASH, 0, "MM_DASH", 10, 5, "a"},
        {E::DOUBLE_JUMP, 1, "MM_DOUBLE_JUMP", 10, 5, "b"},
        {E::SWIPE_DOWN, 2, "MM_SWIPE_DOWN", 10, 5, "c"},
    };
    // These two follow DASH and SWIPE_DOWN, which leaves DOUBLE_JUMP as the one row that can be
    // picked.
    const std::vector<MiniMissionMgr::Mission> two = {rows[0].ConstructMission(), rows[2].ConstructMission()};
    // With a single candidate the seed may not matter, so several are tried: a pick that ignored
    // the current missions would sooner or later return another row.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        engine::Random::InitState(seed);
        const MiniMissionRow* row = MiniMissionData::GetARandomMission(two, rows);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Id, E::DOUBLE_JUMP);
    }
    const std::vector<MiniMissionMgr::Mission> all = {two[0], rows[1].ConstructMission(), two[1]};
    // With no candidate left the answer is null and the search ends; an empty table gives the
    // same.
    EXPECT_EQ(MiniMissionData::GetARandomMission(all, rows), nullptr);
    EXPECT_EQ(MiniMissionData::GetARandomMission(two, {}), nullptr);
}

}  // namespace
