// Analytics events as the native stand-in receives them: every wire text read back from its journal as JSON,
// members in the order they were sent.

#include <gmock/gmock.h>

#include <chrono>

#include "ProgressionFixture.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Prefs.h"

namespace {

using ::testing::ElementsAre;
using gromble::test::StandInControl;
using json = nlohmann::ordered_json;
using TE = TrackingEvents;
using E = RecordElement;

// Preference that WriteSingleMissionPlayedData fills with the run in play as JSON. The tests also
// write it by hand, to stand for what an earlier launch left behind.
constexpr const char* RUN_RECORD_PREF = "Skerra.SingleMissionPlayed.dat";
// Holds the text "launchStatus=N". It moves from nothing to 1 at the first launch and to 2 at the
// second, where it stays.
constexpr const char* LAUNCH_PREF = "Skerra.launchStatus.dat";

// Gives each test a fixed time of day and a run whose clock, distance and section count are plain
// fields, so a test sets the state of the run by assignment and then reads what was sent.
class TrackingTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // With a fake clock the loading stopwatch moves only when a test advances it, so the
        // seconds it reports can be compared exactly.
        engine::Clock::SetFakeForTests(std::chrono::sys_days{std::chrono::March / 3 / 2027} + std::chrono::hours(9));
        Connect();
    }

    void TearDown() override {
        // The fake time is set through a static call and would otherwise outlast this test.
        engine::Clock::ResetForTests();
        ProgressionTest::TearDown();
    }

    // The run in play, as the game core and the section spawner show it.
    void Connect() {
        // The lambdas capture the fixture and read its fields when called, so a later assignment
        // to clock, distance or sections is seen without connecting again.
        TrackingMgr::Instance().SetRunSource({[this] { return clock; }, [this] { return distance; },
                                              [this] { return sections; }});
    }

    // The next launch: the managers start again from what the preferences and the save hold.
    void Relaunch() {
        // The journal is cleared after the managers are dropped, so Sent() then holds the new
        // launch's events only. The preferences are left alone, since they are what one launch
        // hands to the next. Connect() comes last because the new manager needs its run source
        // again.
        DropManagers();
        StandInControl::ClearJournal();
        clock = 0.0f;
        distance = 0.0f;
        sections = 0;
        Connect();
    }

    static TrackingMgr& Tracking() { return TrackingMgr::Instance(); }

    // Reading does not empty the journal: a second call gives the same events again, and a test
    // that wants only the later ones must call ClearJournal first. Text that is not JSON fails the
    // test here but does not stop it.
    static std::vector<json> Sent() {
        std::vector<json> events = StandInControl::SentTrackingEvents();
        for (const json& event : events) EXPECT_FALSE(event.is_discarded()) << "an event that is not JSON";
        return events;
    }

    // ordered_json keeps members in the order they were written and compares them in that order,
    // so an event with the right members in another order is not equal to the expected one.
    static std::vector<json> Parsed(std::initializer_list<const char*> texts) {
        std::vector<json> events;
        for (const char* text : texts) events.push_back(json::parse(text));
        return events;
    }

    // Seconds on the run clock. Events carry whole seconds with the fraction cut off, so 42.8 is
    // sent as 42.
    float clock = 0.0f;
    float distance = 0.0f;
    int32_t sections = 0;
};

// Sends one event after another and compares the whole journal at the end, so an extra, missing or
// misplaced event fails as well. Two things send nothing of their own: the second Progression, and
// the log-in call, which shares one event with its user id answer.
TEST_F(TrackingTest, EveryEventCarriesItsParametersInOrder) {
    StartManagers();
    // The inventory event takes its progress from this stage, 4, and its completed quests from the
    // 6 below. The later events carry 9, from the section count set after it.
    Record().Set(E::STAGE, 4);
    Record().Set(E::MINIMISSION_COMPLETED, 6);
    Tracking().SetSelectedCharacter("Jedi");
    Tracking().InventoryStatus(TE::TRACKING_INVENTORY_TRIGGER_CONNECT_TO_SNS);  // the one-time start work first
    // Added after the inventory report, these 30 are what the run event sends as
    // soft_currency1_earned. They are no part of the 250 balance, which was sent before.
    Record().Add(E::MEDAL, 30);
    sections = 9;
    clock = 42.8f;

    Tracking().TutorialInteraction(TE::TRACKING_TUTORIAL_ACTION_TUTORIAL_STARTED, TrackingMgr::DOUBLE_JUMP);
    // The argument is not sent as it is: 0 becomes result 121025 and 3 becomes 121026.
    Tracking().ConnectToFed(0);
    Tracking().ConnectToFed(3);
    // The time is cut, not rounded: 2.9 goes out as 2. No loading timer was started in this test,
    // so the argument is the measure here.
    Tracking().LoadingTimes(TE::TRACKING_ACTION_NAME_MAIN_MENU_REACH_ACTION_PHASE, 2.9);
    // The second argument is turned into the service's own number: 2 gives 212302, 1 gives 212301
    // and 0 gives 214607. The age goes out unchanged.
    Tracking().UserDemographicsInfo(31, 2);
    Tracking().UserDemographicsInfo(40, 1);
    Tracking().UserDemographicsInfo(17, 0);
    Tracking().SingleMissionPlayedEvent(TE::TRACKING_RESULT_LOSE, TE::TRACKING_RESULT_PARAM_BACK_TO_MAIN_MENU_YES);
    Tracking().Progression();
    Tracking().Progression();  // no further than before: nothing
    Tracking().CurrencySpent(TE::TRACKING_ITEM_NAME_REVIVE, 1000, TE::TRACKING_SPEND_ACTION_BUY,
                             TE::TRACKING_SCREEN_CONTINUE, 2);
    // A daily reward has no criterion, so the text is dropped and income_criteria is 0. The item
    // given fills the first of the two item slots, and the second is sent as zeros.
    Tracking().CurrencyItemIncomes(TE::TRACKING_INCOME_SOURCE_DAILY_REWARD, 3, 200, "not sent",
                                   TE::TRACKING_ITEM_NAME_JEDI, 1);
    // The log-in result is held until the user id answer on the next line, because the one event
    // carries both.
    Tracking().ConnectToSocialNetwork(true, "");
    Tracking().OnFacebookGetUserIDCallback(true, "1000123");
    Tracking().RateTheGame(TE::TRACKING_RATE_OPTIONS_LATER_);

    EXPECT_EQ(Sent(), Parsed({
        R"({"type":51904,"data":{"inventory_trigger":223739,"soft_currency1_balance":250,"items_owned_amount":0,
            "progress_index":4,"quests_completed_amount":6}})",
        R"({"type":51833,"data":{"tutorial_progress":284919,"tutorial_action":52244}})",
        R"({"type":106282,"data":{"interaction_result":121025}})",
        R"({"type":106282,"data":{"interaction_result":121026}})",
        R"({"type":51903,"data":{"action_name":108492,"time_spent":2}})",
        R"({"type":187101,"data":{"user_age":31,"user_gender":212302}})",
        R"({"type":187101,"data":{"user_age":40,"user_gender":212301}})",
        R"({"type":187101,"data":{"user_age":17,"user_gender":214607}})",
        R"({"type":51906,"data":{"character_selected":281145,"progress_index":9,"result":111514,"result_param":111516,
            "soft_currency1_earned":30,"time_spent":42}})",
        R"({"type":51835,"data":{"progress_index":9}})",
        R"({"type":51908,"data":{"item_name":281135,"item_number":1,"price":1000,"progress_index":9,
            "purchase_location":284914,"soft_currency1_spent":1000,"spend_action":111547,"spend_step":2}})",
        R"({"type":205672,"data":{"income_criteria":0,"income_source":205675,"income_step":3,"item_amount01":1,
            "item_amount02":0,"item_name01":281145,"item_name02":0,"progress_index":9,"soft_currency1_earned":200}})",
        R"({"type":51820,"data":{"connection_state":52014,"social_network":52009,"userid":"1000123"}})",
        R"({"type":51911,"data":{"rate_options":117642}})",
    }));
    // The stage started at 4, so reporting 9 sections also raised the record. That is why the
    // second Progression had nothing new to tell.
    EXPECT_EQ(Record().Get(E::STAGE), 9);
}

// The id "77" is offered in each case, but goes out only when both the log-in and the answer
// succeeded; otherwise "0" stands in its place. The connection state follows the log-in alone, so
// a failed answer after a good log-in is still sent as successful.
TEST_F(TrackingTest, TheSocialEventTellsTheUserIdOnlyForASuccessfulLogInAndAnswer) {
    struct Case {
        bool loggedIn, answered;
        int32_t state;
        const char* userId;
    };
    const Case cases[] = {
        {true, true, TE::TRACKING_CONNECTION_STATE_SUCCESSFUL, "77"},
        {true, false, TE::TRACKING_CONNECTION_STATE_SUCCESSFUL, "0"},
        {false, true, TE::TRACKING_CONNECTION_STATE_FAILED, "0"},
    };
    for (const Case& c : cases) {
        StandInControl::ClearJournal();
        Tracking().ConnectToSocialNetwork(c.loggedIn, c.loggedIn ? "" : "cancelled");
        Tracking().OnFacebookGetUserIDCallback(c.answered, "77");
        const std::vector<json> events = Sent();
        // Stops the test here if the count is wrong, since the lines below index the first event.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["data"]["connection_state"], c.state);
        EXPECT_EQ(events[0]["data"]["userid"], c.userId);
    }

    // Only the log-in's own answer counts: a later one, or one with no log-in before it, sends nothing.
    StandInControl::ClearJournal();
    // The last case above has used up its log-in, so no log-in is waiting for this answer.
    Tracking().OnFacebookGetUserIDCallback(true, "78");
    EXPECT_TRUE(Sent().empty());
}

// Each turn of the loop is one launch and depends on the turn before, since the stored status
// carries over. The rows therefore cannot be reordered: nothing stored gives the first launch and
// leaves 1, 1 leaves 2, and 2 stays 2.
TEST_F(TrackingTest, FirstLaunchThenSecondThenLater) {
    struct Launch {
        int32_t trigger;
        int32_t loadingAction;
        const char* stored;
    };
    const Launch launches[] = {
        {TE::TRACKING_INVENTORY_TRIGGER_FRESH_INSTALL,
         TE::TRACKING_ACTION_NAME_FIRST_LAUNCH_TIME_TO_MAIN_MENU_TUTORIAL_IN_ACTION_PHASE, "launchStatus=1"},
        {TE::TRACKING_INVENTORY_TRIGGER_GAME_LAUNCH,
         TE::TRACKING_ACTION_NAME_NORMAL_LAUNCH_TIME_TO_MAIN_MENU_ACTION_PHASE_TUTORIAL, "launchStatus=2"},
        {TE::TRACKING_INVENTORY_TRIGGER_GAME_LAUNCH,
         TE::TRACKING_ACTION_NAME_NORMAL_LAUNCH_TIME_TO_MAIN_MENU_ACTION_PHASE_TUTORIAL, "launchStatus=2"},
    };
    for (const Launch& launch : launches) {
        Relaunch();
        // The stopwatch has to start before the clock is advanced. The 3.7 seconds that follow are
        // then reported as 3.
        Tracking().StartLoadingTimer();
        // The trigger passed is the same in all three launches, but the first one sends
        // FRESH_INSTALL in its place. The loading action below is replaced in the same way.
        Tracking().InventoryStatus(TE::TRACKING_INVENTORY_TRIGGER_GAME_LAUNCH);
        engine::Clock::AdvanceForTests(std::chrono::milliseconds(3700));
        // The argument is not the measure: the stopwatch is.
        Tracking().LoadingTimes(TE::TRACKING_ACTION_NAME_NORMAL_LAUNCH_TIME_TO_MAIN_MENU_ACTION_PHASE_TUTORIAL, 0.0);
        // The whole launch counts as the first one, however often it asks.
        EXPECT_EQ(Tracking().IsFirstLaunch(), launch.trigger == TE::TRACKING_INVENTORY_TRIGGER_FRESH_INSTALL);

        const std::vector<json> events = Sent();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]["data"]["inventory_trigger"], launch.trigger);
        EXPECT_EQ(events[1]["data"]["action_name"], launch.loadingAction);
        EXPECT_EQ(events[1]["data"]["time_spent"], 3);
        EXPECT_EQ(engine::Prefs::GetString(LAUNCH_PREF), launch.stored);
    }
}

// A missing status, a 0 or a character that is no digit all count as the first launch. Asking for
// the status also moves the preference on: "launchStatus=1" reads as a normal launch and is stored
// as 2.
TEST_F(TrackingTest, StoredLaunchStatusIsReadByItsLastDigit) {
    struct Case {
        const char* stored;
        TrackingMgr::LAUNCH_STATUS status;
        const char* after;
    };
    const Case cases[] = {
        {"", TrackingMgr::LAUNCH_STATUS::FIRST_LAUNCH, "launchStatus=1"},
        {"launchStatus=0", TrackingMgr::LAUNCH_STATUS::FIRST_LAUNCH, "launchStatus=1"},
        {"launchStatus=x", TrackingMgr::LAUNCH_STATUS::FIRST_LAUNCH, "launchStatus=1"},
        {"launchStatus=1", TrackingMgr::LAUNCH_STATUS::NORMAL_LAUNCH, "launchStatus=2"},
        {"launchStatus=2", TrackingMgr::LAUNCH_STATUS::NORMAL_LAUNCH, "launchStatus=2"},
        {"launchStatus=7", static_cast<TrackingMgr::LAUNCH_STATUS>(7), "launchStatus=7"},  // kept as it is
    };
    for (const Case& c : cases) {
        // Relaunch has already made the new manager when the preference is written, so the status
        // must be read at the first question about it, not when the manager is created.
        Relaunch();
        engine::Prefs::SetString(LAUNCH_PREF, c.stored);
        EXPECT_EQ(Tracking().IsFirstLaunch(), c.status == TrackingMgr::LAUNCH_STATUS::FIRST_LAUNCH) << c.stored;
        // By now the preference has moved on, from nothing to 1 in the first case, yet the answer
        // is still FIRST_LAUNCH: the status is kept for the whole launch and not read again.
        EXPECT_EQ(Tracking().GetLaunchStatus(), c.status) << c.stored;
        EXPECT_EQ(engine::Prefs::GetString(LAUNCH_PREF), c.after) << c.stored;
    }
}

// The first launch stores its run without ending it, and the second finds the record and sends it
// ahead of its own inventory event. The expected values come from the stored record: the new
// launch's section count is 0, but the old run is sent with progress 6.
TEST_F(TrackingTest, ARunCutOffByTheSystemIsReportedOnceAtTheNextLaunch) {
    StartManagers();
    Tracking().InventoryStatus(TE::TRACKING_INVENTORY_TRIGGER_GAME_LAUNCH);
    Tracking().SetSelectedCharacter("SpartanWarrior");
    clock = 12.0f;
    // The run begins at 12.0 on a clock that is already going, so at 95.5 it has lasted 83.5
    // seconds, stored as 83.
    Tracking().MarkRunStart();
    Tracking().TutorialInteraction(TE::TRACKING_TUTORIAL_ACTION_TUTORIAL_STARTED, TrackingMgr::FALL_DOWN);
    Record().Add(E::MEDAL, 44);
    clock = 95.5f;
    distance = 240.25f;
    sections = 6;
    Tracking().WriteSingleMissionPlayedData();  // sent to the background, never resumed

    // ordered_json keeps the stored order, so the list below checks the order in which the record
    // is written as well as its members.
    const json stored = json::parse(engine::Prefs::GetString(RUN_RECORD_PREF));
    std::vector<std::string> members;
    for (const auto& [key, value] : stored.items()) members.push_back(key);
    EXPECT_THAT(members, ElementsAre("distance", "medal", "stage", "time", "character", "currentTutorialStep"));
    EXPECT_EQ(stored["time"], 83) << "the run's own time, not the clock since the scene began";

    Relaunch();
    // The first report of a launch deals with the stored run before it sends its own event. The
    // interrupted tutorial step goes first, then the run, then the inventory.
    Tracking().InventoryStatus(TE::TRACKING_INVENTORY_TRIGGER_GAME_LAUNCH);
    EXPECT_EQ(Sent(), Parsed({
        R"({"type":51833,"data":{"tutorial_progress":284920,"tutorial_action":52246}})",
        R"({"type":51906,"data":{"character_selected":281149,"progress_index":6,"result":111515,"result_param":111518,
            "soft_currency1_earned":44,"time_spent":83}})",
        R"({"type":51904,"data":{"inventory_trigger":193994,"soft_currency1_balance":250,"items_owned_amount":0,
            "progress_index":0,"quests_completed_amount":0}})",
    }));
    const auto cleared = TrackingMgr::SingleMissionPlayedData::FromJson(engine::Prefs::GetString(RUN_RECORD_PREF));
    EXPECT_EQ(cleared.distance, 0.0f);
    EXPECT_EQ(cleared.currentTutorialStep, 0);
    EXPECT_EQ(cleared.character, "");

    // Reported once: the launch after reports nothing.
    Relaunch();
    // Progression also sends a stored run if there is one. With no sections passed it has nothing
    // of its own to send, so an empty journal means that no run was waiting.
    Tracking().Progression();
    EXPECT_TRUE(Sent().empty());
}

// The run and the tutorial step are judged separately: a distance above 0 is needed for the run
// and a step within the tutorial for the other. Text that is not JSON, or members of the wrong
// type, read as an empty record and send nothing.
TEST_F(TrackingTest, StoredRunRecordsThatReportOnlyPartOrNothing) {
    struct Case {
        const char* stored;
        std::vector<int32_t> sent;  // event ids
    };
    const Case cases[] = {
        // No distance: no run, but the tutorial step it was in.
        {R"({"distance":0,"medal":5,"stage":1,"time":9,"character":"Jedi","currentTutorialStep":3})",
         {TE::TRACKING_EVENTS_TUTORIAL_INTERACTION}},
        // A step outside the tutorial's is not reported.
        {R"({"distance":12.5,"medal":0,"stage":0,"time":9,"character":"","currentTutorialStep":6})",
         {TE::TRACKING_EVENTS_SINGLE_MISSION_PLAYED}},
        {"not a record", {}},
        {R"({"distance":"far","medal":null})", {}},
    };
    for (const Case& c : cases) {
        Relaunch();
        engine::Prefs::SetString(RUN_RECORD_PREF, c.stored);
        // The section count is 0 after Relaunch, so whatever is sent comes from the stored record.
        Tracking().Progression();
        std::vector<int32_t> ids;
        for (const json& event : Sent()) ids.push_back(event["type"].get<int32_t>());
        EXPECT_EQ(ids, c.sent) << c.stored;
        // The 12.5 of the second case must be back at 0, which shows that a reported run is
        // cleared. For the unreadable records it shows that they read as no distance.
        EXPECT_EQ(TrackingMgr::SingleMissionPlayedData::FromJson(engine::Prefs::GetString(RUN_RECORD_PREF)).distance,
                  0.0f);
    }
}

TEST_F(TrackingTest, QuittingDuringTheTutorialReportsTheRunThenTheStepThenTheProgress) {
    StartManagers();
    Tracking().TutorialInteraction(TE::TRACKING_TUTORIAL_ACTION_TUTORIAL_STARTED, TrackingMgr::JUMP);
    // Completing a step moves the current one on, so the interruption below is reported for
    // DOUBLE_JUMP although only JUMP was ever started.
    Tracking().TutorialInteraction(TE::TRACKING_TUTORIAL_ACTION_TUTORIAL_COMPLETED, TrackingMgr::JUMP);
    ASSERT_EQ(Tracking().GetCurrentTutorialStep(), TrackingMgr::DOUBLE_JUMP);
    sections = 2;
    // Drops the started and completed events, so the ids below begin with the run.
    StandInControl::ClearJournal();

    // This one call sends two events, the run and then the interrupted step, because the result is
    // INTERRUPT and a step is still open.
    Tracking().SingleMissionPlayedEvent(TE::TRACKING_RESULT_INTERRUPT, TE::TRACKING_RESULT_PARAM_BACK_TO_MAIN_MENU_YES);
    Tracking().Progression();
    std::vector<int32_t> ids;
    for (const json& event : Sent()) ids.push_back(event["type"].get<int32_t>());
    EXPECT_THAT(ids, ElementsAre(TE::TRACKING_EVENTS_SINGLE_MISSION_PLAYED, TE::TRACKING_EVENTS_TUTORIAL_INTERACTION,
                                 TE::TRACKING_EVENTS_PROGRESSION));
    EXPECT_EQ(Sent()[1]["data"]["tutorial_progress"], TE::TRACKING_TUTORIAL_PROGRESS_DOUBLE_JUMP);
    EXPECT_EQ(Sent()[1]["data"]["tutorial_action"], TE::TRACKING_TUTORIAL_ACTION_TUTORIAL_INTERRUPTED);

    // A lost run is no interruption of the tutorial.
    StandInControl::ClearJournal();
    Tracking().SingleMissionPlayedEvent(TE::TRACKING_RESULT_LOSE, TE::TRACKING_RESULT_PARAM_BACK_TO_MAIN_MENU_YES);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(TrackingTest, ItemsAndCriteriaAreSentAsTheirNumberOrElseAsTheText) {
    // The call is kept as a function so that it runs inside the loop, after the journal is
    // cleared. The expected value is JSON because its type matters too: the number 286873 and the
    // text "286873" are not equal.
    struct Case {
        std::function<void()> send;
        const char* member;
        json expected;  // null: nothing sent
    };
    // Spends 500 with the item given as text. The lambda copies only the pointer, which is enough
    // for the string literals used below.
    const auto skip = [](const char* item, TE::TRACKING_SPEND_ACTION action = TE::TRACKING_SPEND_ACTION_SKIP_MISSION) {
        return [=] { Tracking().CurrencySpent(std::string(item), 500, action, TE::TRACKING_SCREEN_MISSIONS, 1); };
    };
    // Each claim offers the same item, 281145, three times over, so the cases can tell whether the
    // item and its amount were passed on or replaced by 0.
    const auto claim = [](TE::TRACKING_INCOME_SOURCE source, const char* criteria) {
        return [=] { Tracking().CurrencyItemIncomes(source, 5, 100, criteria, TE::TRACKING_ITEM_NAME_JEDI, 3); };
    };
    // A name is matched without regard to case, and a known number written as text counts as that
    // number; other text is sent unchanged. An item given as text is sent for a skipped mission
    // but not for a purchase. A criterion is sent for quests and achievements, while free cash
    // sends 0.
    const Case cases[] = {
        {skip("TRACKING_ITEM_NAME_MS_DASH"), "item_name", 286873},
        {skip("tracking_item_name_ms_dash"), "item_name", 286873},
        {skip("286873"), "item_name", 286873},
        {skip("TRACKING_ITEM_NAME_MS_DIE"), "item_name", "TRACKING_ITEM_NAME_MS_DIE"},
        {skip("286865"), "item_name", "286865"},  // a number the service reserves, not one of ours
        {skip("TRACKING_ITEM_NAME_MS_DASH", TE::TRACKING_SPEND_ACTION_BUY), "item_name", nullptr},
        {claim(TE::TRACKING_INCOME_SOURCE_QUEST_COMPLETED, "TRACKING_INCOME_CRITERIA_MS_DASH"), "income_criteria",
         286896},
        {claim(TE::TRACKING_INCOME_SOURCE_ACHIEVEMENT, "tracking_income_criteria_ac_medal"), "income_criteria", 286878},
        {claim(TE::TRACKING_INCOME_SOURCE_ACHIEVEMENT, "286878"), "income_criteria", 286878},
        {claim(TE::TRACKING_INCOME_SOURCE_ACHIEVEMENT, "TRACKING_INCOME_CRITERIA_AC_STAGE"), "income_criteria",
         "TRACKING_INCOME_CRITERIA_AC_STAGE"},
        {claim(TE::TRACKING_INCOME_SOURCE_FREE_CASH, "TRACKING_INCOME_CRITERIA_AC_MEDAL"), "income_criteria", 0},
        // A claim carries no item; any other income carries the one given.
        {claim(TE::TRACKING_INCOME_SOURCE_ACHIEVEMENT, "x"), "item_name01", 0},
        {claim(TE::TRACKING_INCOME_SOURCE_FREE_CASH, "x"), "item_name01", 281145},
        {claim(TE::TRACKING_INCOME_SOURCE_QUEST_COMPLETED, "x"), "item_amount01", 0},
        {claim(TE::TRACKING_INCOME_SOURCE_AD_REWARD, "x"), "item_amount01", 3},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        StandInControl::ClearJournal();
        c.send();
        const std::vector<json> events = Sent();
        // Here the empty journal is the result being tested, and there is no event to look into.
        if (c.expected.is_null()) {
            EXPECT_TRUE(events.empty()) << "case " << i;
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << "case " << i;
        EXPECT_EQ(events[0]["data"][c.member], c.expected) << "case " << i;
    }
}

TEST_F(TrackingTest, TimeAndMedalsCountTheReportedRunOnly) {
    // A player with medals from earlier launches; the launch report comes before the record has read them.
    StoreSave("SaveVersion=38;RunRecord=5000");
    Launch();
    // The medal count is not loaded yet at this point. A starting count taken now would miss the
    // saved 5000, and the first run would report 5040 instead of 40.
    Tracking().InventoryStatus(TE::TRACKING_INVENTORY_TRIGGER_GAME_LAUNCH);
    RunRecord::Instance().Init();
    AchievementMgr::Instance().ResetData();
    // Without the saved medals in the record the runs below would prove nothing, so the test stops
    // here if they are missing.
    ASSERT_EQ(Record().Get(E::MEDAL), 5000);

    struct Run {
        float start, end;  // run clock
        int32_t medals;
        int32_t seconds;
    };
    // The first run lasts 30.9 seconds and is sent as 30, the second 25.5 and is sent as 25. Its
    // 15 medals must not include the first run's 40, nor its time the pause from 35.9 to 50.
    const Run runs[] = {{5.0f, 35.9f, 40, 30}, {50.0f, 75.5f, 15, 25}};
    for (const Run& run : runs) {
        clock = run.start;  // the clock ran on in the main menu
        // Time and medals are both counted from this call, so it has to come after the clock is
        // set and before the medals are added.
        Tracking().MarkRunStart();
        Record().Add(E::MEDAL, run.medals);
        clock = run.end;
        StandInControl::ClearJournal();
        Tracking().SingleMissionPlayedEvent(TE::TRACKING_RESULT_LOSE, TE::TRACKING_RESULT_PARAM_BACK_TO_MAIN_MENU_YES);
        const std::vector<json> events = Sent();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["data"]["time_spent"], run.seconds) << "run from " << run.start;
        EXPECT_EQ(events[0]["data"]["soft_currency1_earned"], run.medals) << "run from " << run.start;
    }
}

// Names are matched with their case: "robocop" is not "RoboCop" and gets 281141, the number of
// Commando, as the empty name does.
TEST_F(TrackingTest, HeroesByExactNameAndTheFirstHeroForAnyOther) {
    const std::pair<const char*, int32_t> heroes[] = {
        {"Commando", 281141}, {"Jedi", 281145},  {"KillBill", 281144},       {"RoboCop", 281146},
        {"Agent", 281152},    {"SpartanWarrior", 281149}, {"robocop", 281141}, {"", 281141},
    };
    for (const auto& [name, item] : heroes) EXPECT_EQ(TrackingMgr::GetCharacter(name), item) << name;
}

}  // namespace
