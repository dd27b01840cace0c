#include <gmock/gmock.h>

#include <limits>

#include "ProgressionFixture.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using RunRecordTest = ProgressionTest;
using E = RecordElement;

constexpr int32_t INT_MAX32 = std::numeric_limits<int32_t>::max();
constexpr int32_t INT_MIN32 = std::numeric_limits<int32_t>::min();

TEST_F(RunRecordTest, RecordingSwitchGatesEveryCounterButPurchasesAndUnlocks) {
    struct Case {
        bool recording;
        bool set;  // Set to 7, else Add 7
        E counter;
        bool changes;
    };
    const Case cases[] = {
        {true, false, E::DISTANCE, true},          {false, false, E::DISTANCE, false},
        {false, false, E::MEDAL, false},           {false, false, E::TRY_AGAIN_TIME, false},
        {false, false, E::USE_BOOSTER, true},      {false, false, E::USE_DOUBLE_MEDAL, true},
        {false, false, E::USE_HELICOPTER, true},   {false, false, E::CHARACTER_UNLOCK, true},
        {true, true, E::DISTANCE_BEST, true},      {false, true, E::DISTANCE_BEST, false},
        {false, true, E::USE_BOOSTER, false},      {false, true, E::CHARACTER_UNLOCK, true},
    };
    for (const Case& c : cases) {
        RunRecord::Destroy();
        Game::EnableRecord = c.recording;
        if (c.set) Record().Set(c.counter, 7);
        else Record().Add(c.counter, 7);
        EXPECT_EQ(Record().Get(c.counter), c.changes ? 7 : 0)
            << RecordElementName(c.counter) << (c.set ? " set" : " added") << " with recording "
            << (c.recording ? "on" : "off");
    }

    // The two markers name no counter: nothing is stored for them and they read 0.
    Game::EnableRecord = true;
    RunRecord::Destroy();
    Record().Add(E::NONE, 5);
    Record().Set(E::NUM_ELEMENT, 5);
    EXPECT_EQ(Record().Get(E::NONE), 0);
    EXPECT_EQ(Record().Get(E::NUM_ELEMENT), 0);
    std::string zeros = "0";
    for (int i = 1; i < 38; ++i) zeros += ",0";
    EXPECT_EQ(Record().GetSaveString(), zeros);
}

TEST_F(RunRecordTest, CountersSaturateAtBothEnds) {
    Record().Add(E::MEDAL, INT_MAX32);
    Record().Add(E::MEDAL, INT_MAX32);
    EXPECT_EQ(Record().Get(E::MEDAL), INT_MAX32);
    Record().Add(E::DIE, INT_MIN32);
    Record().Add(E::DIE, -1);
    EXPECT_EQ(Record().Get(E::DIE), INT_MIN32);
    Record().Add(E::DISTANCE, INT_MAX32);
    Record().Add(E::DISTANCE, 10);
    EXPECT_EQ(Record().Get(E::DISTANCE_STREAK), INT_MAX32);
}

TEST_F(RunRecordTest, OnlyGrowthOfDistanceAndTimeCountsAndARestartResetsOnlyTheDistance) {
    StartManagers();
    Record().RecordEnvironment("Desert");

    Record().SetRunDistance(100);
    Record().SetRunDistance(250);
    Record().SetRunDistance(250);
    Record().SetRunDistance(240);  // a smaller value never takes anything back
    EXPECT_EQ(Record().Get(E::DISTANCE), 250);
    EXPECT_EQ(Record().Get(E::DISTANCE_DESERT), 250);
    EXPECT_EQ(Record().Get(E::DISTANCE_JUNGLE), 0);

    Record().ResetDistCounter();
    Record().SetRunDistance(50);
    EXPECT_EQ(Record().Get(E::DISTANCE), 300);

    // Distance run while not recording (a tutorial) is passed over for good, not counted once recording starts.
    Game::EnableRecord = false;
    Record().SetRunDistance(80);
    Game::EnableRecord = true;
    Record().SetRunDistance(90);
    EXPECT_EQ(Record().Get(E::DISTANCE), 310);

    Record().SetRunTime(10);
    Record().SetRunTime(25);
    Record().ResetDistCounter();  // the run clock runs on across restarts
    Record().SetRunTime(25);
    Record().SetRunTime(3);
    EXPECT_EQ(Record().Get(E::TIME), 25);
}

TEST_F(RunRecordTest, ADeathEndsTheStreakButKeepsTheBestOne) {
    StartManagers();
    Record().Add(E::DISTANCE, 400);
    Record().Increase(E::DIE);
    Record().Add(E::DISTANCE, 200);
    EXPECT_EQ(Record().Get(E::DISTANCE_STREAK), 400);
    Record().Add(E::DISTANCE, 250);
    EXPECT_EQ(Record().Get(E::DISTANCE_STREAK), 450);
    EXPECT_EQ(Record().Get(E::DISTANCE), 850);
}

TEST_F(RunRecordTest, EnvironmentsCountRunsAndChangesOfKind) {
    StartManagers();
    struct Step {
        const char* name;
        int jungle, desert, ship, changes;
    };
    const Step steps[] = {
        {"Jungle", 1, 0, 0, 0},       // the first one is no change
        {"JungleNight", 2, 0, 0, 0},  // night is the same kind
        {"jungle", 2, 0, 0, 0},       // names are exact: logged, nothing counted
        {"Desert", 2, 1, 0, 1},
        {"Moon", 2, 1, 0, 1},
        {"DesertNight", 2, 2, 0, 1},
        {"Mothership", 2, 2, 1, 2},
    };
    for (const Step& step : steps) {
        Record().RecordEnvironment(step.name);
        EXPECT_EQ(Record().Get(E::RUN_IN_JUNGLE), step.jungle) << step.name;
        EXPECT_EQ(Record().Get(E::RUN_IN_DESERT), step.desert) << step.name;
        EXPECT_EQ(Record().Get(E::RUN_IN_SPACE_SHIP), step.ship) << step.name;
        EXPECT_EQ(Record().Get(E::CHANGE_ENVIROMENT), step.changes) << step.name;
    }
    EXPECT_THAT(problems, Contains(HasSubstr("Enviroment jungle is not found in RunRecord.")));
    EXPECT_THAT(problems, Contains(HasSubstr("Enviroment Moon is not found in RunRecord.")));

    // An unknown name leaves the distance going to the environment before it.
    Record().RecordEnvironment("Moon");
    Record().SetRunDistance(30);
    EXPECT_EQ(Record().Get(E::DISTANCE_SPACE_SHIP), 30);

    // After a reset the next environment is again the first.
    Record().Reset();
    Record().RecordEnvironment("Jungle");
    EXPECT_EQ(Record().Get(E::CHANGE_ENVIROMENT), 0);
}

std::string Numbers(int from, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(from + i);
    return text;
}

TEST_F(RunRecordTest, SavedValueRoundTripsAndDamagedPiecesReadZero) {
    struct Case {
        std::string stored;
        std::vector<std::pair<E, int32_t>> expected;
    };
    const Case cases[] = {
        // Too many: the 38 counters fill, the rest is ignored.
        {Numbers(100, 40), {{E::MEDAL, 100}, {E::MINIMISSION_COMPLETED, 136}}},
        // Too few: the counters past the end stay 0.
        {Numbers(100, 5), {{E::DISTANCE_DESERT, 104}, {E::DISTANCE_SPACE_SHIP, 0}, {E::STAGE, 0}}},
        // Damaged pieces read 0 and cost nothing else.
        {"12,abc,,7, 8 ,99999999999,-3,4.5,+6",
         {{E::MEDAL, 12}, {E::TIME, 0}, {E::DISTANCE, 0}, {E::DISTANCE_JUNGLE, 7}, {E::DISTANCE_DESERT, 8},
          {E::DISTANCE_SPACE_SHIP, 0}, {E::DISTANCE_STREAK, -3}, {E::DISTANCE_BEST, 0}, {E::CHANGE_ENVIROMENT, 6}}},
        {"", {{E::MEDAL, 0}}},
    };
    for (const Case& c : cases) {
        StoreSave("SaveVersion=38;RunRecord=" + c.stored);
        RunRecord::Destroy();
        StartManagers();
        for (const auto& [counter, value] : c.expected) {
            EXPECT_EQ(Record().Get(counter), value) << RecordElementName(counter) << " from \"" << c.stored << "\"";
        }
        // The unlock count is the save model's, whatever the record says.
        EXPECT_EQ(Record().Get(E::CHARACTER_UNLOCK), 2) << c.stored;
    }

    // What the record writes, the next launch reads back.
    Record().Add(E::ENEMY_KILL, 31);
    Record().Add(E::STAGE, -4);
    ASSERT_TRUE(GameSave::Instance().Save());
    const std::string written = Record().GetSaveString();
    EXPECT_EQ(StoredValue(GameSave::KEY_RUN_RECORD), written);
    RunRecord::Destroy();
    StartManagers();
    EXPECT_EQ(Record().GetSaveString(), written);
    EXPECT_EQ(Record().Get(E::ENEMY_KILL), 31);
    EXPECT_EQ(Record().Get(E::STAGE), -4);
}

// Until the record has started, a save keeps the counters it loaded rather than writing zeros over them.
TEST_F(RunRecordTest, ASaveBeforeTheRecordStartsKeepsTheLoadedCounters) {
    StoreSave("SaveVersion=38;RunRecord=" + Numbers(1, 38));
    ASSERT_TRUE(Launch().Save());
    EXPECT_EQ(StoredValue(GameSave::KEY_RUN_RECORD), Numbers(1, 38));
}

}  // namespace
