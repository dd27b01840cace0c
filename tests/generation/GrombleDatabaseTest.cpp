/*
 * Checks how the design tables are read from JSON text and turned into game data, down to the
 * lines logged for bad input. A typical fixture test puts a table into an in-memory store, runs
 * one query on the database singleton, and compares both the rows and the captured error lines
 * with exact lists. Store, singleton and log sink are process-wide state, so they are reset around
 * each fixture test. The name parsers and the achievement row need no store and are tested without
 * the fixture. The last test swaps in the real data folder and checks that the tables agree with
 * one another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "actors/MedalType.h"
#include "engine/platform/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Resources.h"
#include "generation/GrombleDatabase.h"
#include "progression/AchievementRow.h"
#include "progression/RecordElement.h"
#include "support/TestPaths.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Design tables held in memory, one test's worth, with every error line the reader logs.
class GrombleDatabaseTest : public ::testing::Test {
protected:
    // The store is installed after the resource reset and before the first query, so queries see
    // only what the test itself has put there. The sink comes last and holds a raw pointer to this
    // fixture, which is why TearDown has to remove it.
    void SetUp() override {
        engine::Resources::ResetForTests();
        store = engine::ResourceStore::InMemory();
        engine::Resources::UseStore(store);
        GrombleDatabase::ResetForTests();
        engine::Log::SetCaptureSink([this](engine::Log::Level level, std::string_view line) {
            // Only ERROR lines land in errors; lines of any other level go to infos. Tests that
            // expect an exact list of errors are therefore not upset by informational logging.
            if (level == engine::Log::Level::ERROR) errors.emplace_back(line);
            else infos.emplace_back(line);
        });
    }

    void TearDown() override {
        // The sink goes first because its lambda captured this: a line logged after the fixture is
        // destroyed would write into dead vectors.
        engine::Log::SetCaptureSink({});
        GrombleDatabase::ResetForTests();
        engine::Resources::ResetForTests();
    }

    // Wraps comma-separated JSON objects in the "values" array that the reader expects; an empty
    // string gives a valid table with no rows. The path is passed without its extension, as the
    // queries use it. A second call for the same path replaces the table. ASSERT_TRUE returns from
    // this helper only, so a failed Put marks the test as failed but the test body goes on.
    void Table(std::string_view path, std::string rows) {
        ASSERT_TRUE(store->Put(std::string(path) + ".json", "{\"values\":[" + rows + "]}"));
    }

    // Dereferences the singleton without a check, so it must not be used after
    // GrombleDatabase::Destroy, when Instance returns null.
    const GrombleDatabase& Database() { return *GrombleDatabase::Instance(); }

    // Shared with engine::Resources, so a test can add or remove tables here between two queries
    // and the next query sees the change.
    std::shared_ptr<engine::ResourceStore> store;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
};

// --- kill rewards ---------------------------------------------------------------------------------------------

TEST_F(GrombleDatabaseTest, EnemyRewardsGroupBandsByKindInTableOrderAndSkipUnknownKinds) {
    // Two bands of one kind are kept apart by a row of another kind, so grouping cannot depend on
    // neighbouring rows. The lower-case "medal" must parse as well, while "Gold" names no reward
    // type.
    Table(GrombleDatabase::ENEMY_REWARDS,
          R"({"Objects":"BigStaticEnemy","Reward":"medal","PercentStart":0,"PercentEnd":60,"Min":1,"Max":3},
             {"Objects":"UFOPatrolEnemy","Reward":"Gold","PercentStart":0,"PercentEnd":100,"Min":1,"Max":1},
             {"Objects":"BigStaticEnemy","Reward":"PowerUp","PercentStart":60,"PercentEnd":100,"Min":1,"Max":1})");
    std::map<std::string, EnemyRewardData> rewards;
    rewards["HopperEnemy"];  // the caller's entries stay

    Database().QueryEnemyReward(rewards);

    // The two entries are the caller's HopperEnemy and the new BigStaticEnemy. UFOPatrolEnemy had
    // only the "Gold" row, and a skipped row must not leave an empty entry for its kind behind.
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_TRUE(rewards.contains("HopperEnemy"));
    const std::vector<EnemyMedalReward>& bands = rewards.at("BigStaticEnemy").data;
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].Type, MedalType::Medal);
    EXPECT_EQ(bands[0].PercentStart, 0);
    EXPECT_EQ(bands[0].PercentEnd, 60);
    EXPECT_EQ(bands[0].AmountMin, 1);
    EXPECT_EQ(bands[0].AmountMax, 3);
    EXPECT_EQ(bands[1].Type, MedalType::PowerUp);
    EXPECT_EQ(bands[1].PercentStart, 60);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("Can't Parse reward type:Gold")));
}

// The whole text has to match a name: a trailing space, a bare "PowerUp_" prefix or a number such
// as "10" is refused. Letter case is the one freedom allowed.
TEST(MedalTypeTest, NamesParseInAnyLetterCaseAndNothingElseDoes) {
    const struct {
        const char* text;
        bool parses;
        // The value expected in the output variable after the call. For a refused text that is
        // Medal, the value the variable was given before the call.
        MedalType type;
    } cases[] = {
        {"Medal", true, MedalType::Medal},
        {"medal", true, MedalType::Medal},
        {"BIGMEDAL", true, MedalType::BigMedal},
        {"MegaMedal", true, MedalType::MegaMedal},
        {"powerup", true, MedalType::PowerUp},
        {"PowerUp_AirStrike", true, MedalType::PowerUp_AirStrike},
        {"powerup_FRENZY", true, MedalType::PowerUp_Frenzy},
        {"Gold", false, MedalType::Medal},
        {"", false, MedalType::Medal},
        {"Medal ", false, MedalType::Medal},
        {"PowerUp_", false, MedalType::Medal},
        {"10", false, MedalType::Medal},
    };
    for (const auto& c : cases) {
        MedalType type = MedalType::Medal;
        EXPECT_EQ(TryParseMedalType(c.text, type), c.parses) << c.text;
        EXPECT_EQ(type, c.type) << c.text;
    }
}

// --- endless mode -----------------------------------------------------------------------------------------------

TEST_F(GrombleDatabaseTest, SegmentsAreSplitByRoleWithExactCaseSensitiveNames) {
    // The Challenge column decides the list a row goes to. "Challenge", "SpecialEasy" and
    // "OnlySpecial" all count as challenge segments, "Wow" and "Portal" have lists of their own,
    // and "challenge", "wow" and "Bonus" match no role, so those rows appear in none of the three
    // lists.
    Table(GrombleDatabase::SEGMENTS,
          R"({"Name":"Hard","Difficulty":4,"ChallengePoint":2,"Pattern":7,"DeadRequireMin":3,"DeadRequireMax":9,"Challenge":"Challenge"},
             {"Name":"Easy","Difficulty":2,"ChallengePoint":1,"Pattern":5,"DeadRequireMin":0,"DeadRequireMax":4,"Challenge":"SpecialEasy"},
             {"Name":"Mid","Difficulty":3,"ChallengePoint":1,"Pattern":6,"DeadRequireMin":0,"DeadRequireMax":9,"Challenge":"OnlySpecial"},
             {"Name":"Lower","Difficulty":2,"ChallengePoint":1,"Pattern":1,"DeadRequireMin":0,"DeadRequireMax":9,"Challenge":"challenge"},
             {"Name":"Bonus","Difficulty":2,"ChallengePoint":1,"Pattern":1,"DeadRequireMin":0,"DeadRequireMax":9,"Challenge":"Bonus"},
             {"Name":"Surprise","Difficulty":0,"ChallengePoint":0,"Pattern":100,"DeadRequireMin":0,"DeadRequireMax":9,"Challenge":"Wow"},
             {"Name":"LowerWow","Difficulty":0,"ChallengePoint":0,"Pattern":101,"DeadRequireMin":0,"DeadRequireMax":9,"Challenge":"wow"},
             {"Name":"Gate","Difficulty":0,"ChallengePoint":0,"Pattern":200,"DeadRequireMin":0,"DeadRequireMax":9,"Challenge":"Portal"})");

    const std::unique_ptr<SegmentData> segments = Database().QuerySegment();

    std::vector<std::string> names;
    for (const Segment& segment : segments->ChallengeSegments()) names.push_back(segment.Name);
    EXPECT_THAT(names, ElementsAre("Easy", "Mid", "Hard"));  // by level
    EXPECT_EQ(segments->MaxDifficult(), 4);
    // Ordering by level 2, 3, 4 puts Hard last although it is the first row of the table. Its five
    // numbers all differ, so a column read into the wrong field would show up below.
    const Segment& hard = segments->ChallengeSegments().back();
    EXPECT_EQ(hard.Difficult, 4);
    // Type is filled from the ChallengePoint column, not from Challenge.
    EXPECT_EQ(hard.Type, 2);
    EXPECT_EQ(hard.Pattern, 7);
    EXPECT_EQ(hard.UserDeadRequireMin, 3);
    EXPECT_EQ(hard.UserDeadRequireMax, 9);
    ASSERT_EQ(segments->WowSegments().size(), 1u);
    EXPECT_EQ(segments->WowSegments()[0].Name, "Surprise");
    ASSERT_EQ(segments->PortalSegments().size(), 1u);
    EXPECT_EQ(segments->PortalSegments()[0].Name, "Gate");
}

// An unreadable piece is replaced by 1 and the list keeps its length, so "2,x,3" gives 2, 1, 3. A
// space after a comma does no harm, as "1, 3" shows. Type groups treat the same kind of text
// differently: they end at the unreadable piece.
TEST_F(GrombleDatabaseTest, ExperienceRowsReadTheirGroupListsWithUnreadablePiecesAsTheFirstGroup) {
    Table(GrombleDatabase::DEAD_EXPERIENCE,
          R"({"NumOfDead":0,"Scenario":"1"},{"NumOfDead":5,"Scenario":"2,x,3"},{"NumOfDead":20,"Scenario":"1, 3"})");

    // Without an argument this overload returns the rule object built from the experience rows.
    // The overload that takes an index returns the rows of one difficulty table instead.
    const std::unique_ptr<SegmentRuleDifficultByTime> rule = Database().QueryDifficultyByTime();

    const std::vector<UserExpDeadRow>& rows = rule->UserExpByDead();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].DeadAmount, 5);
    EXPECT_THAT(rows[0].ValidSegmentType, ElementsAre(1));
    EXPECT_THAT(rows[1].ValidSegmentType, ElementsAre(2, 1, 3));
    EXPECT_THAT(rows[2].ValidSegmentType, ElementsAre(1, 3));
    EXPECT_EQ(rule->GetCurrentUserExp(), 0) << "chosen at once, for no tries yet";
}

TEST_F(GrombleDatabaseTest, SegmentDataTakesItsExperienceRowsFromTheTables) {
    // The segment table is present but empty, which shows that the experience rows are read from
    // their own table and do not depend on there being any segments.
    Table(GrombleDatabase::SEGMENTS, "");
    Table(GrombleDatabase::DEAD_EXPERIENCE, R"({"NumOfDead":0,"Scenario":"1"},{"NumOfDead":7,"Scenario":"2"})");

    // The object returned by QuerySegment is a temporary that lives until the end of this full
    // expression, so the references taken along the chain are still valid when size() is read.
    EXPECT_EQ(Database().QuerySegment()->DifficultData().UserExpByDead().size(), 2u);
}

TEST_F(GrombleDatabaseTest, DifficultyRowsComeFromTheTableNumberedOneAboveTheExperienceIndex) {
    // Only tables 1 and 3 are stored. Index 0 reads DifficultyByTime1 and index 2 reads
    // DifficultyByTime3, which leaves a gap at index 1 for the missing-table check at the end.
    Table("Database/DifficultyByTime1", R"({"Time":0,"Difficulty":2,"Speed":10,"Cage":0,"Portal":1})");
    Table("Database/DifficultyByTime3",
          R"({"Time":0,"Difficulty":3,"Speed":12,"Cage":1,"Portal":0},{"Time":5,"Difficulty":4,"Speed":15,"Cage":0,"Portal":0})");

    const std::vector<SegmentDifficultRow> first = Database().QueryDifficultyByTime(0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Difficult, 2);
    EXPECT_EQ(first[0].Speed, 10);
    EXPECT_EQ(first[0].Portal, 1);

    const std::vector<SegmentDifficultRow> third = Database().QueryDifficultyByTime(2);
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third[0].Cage, 1);
    EXPECT_EQ(third[1].Time, 5);
    EXPECT_EQ(third[1].Difficult, 4);
    EXPECT_EQ(third[1].Speed, 15);  // left as stored: the curve makes speeds relative

    // Index 1 asks for DifficultyByTime2, which was not stored. The caller gets an empty list, and
    // the single error names the path; the two good reads must have logged nothing.
    EXPECT_THAT(Database().QueryDifficultyByTime(1), IsEmpty());
    EXPECT_THAT(errors, ElementsAre(HasSubstr("Database/DifficultyByTime2")));
}

// "1,2,x,3" keeps 1, 2 and loses the 3 after the bad piece. "x" and the empty text yield nothing
// and are dropped, so later groups move up: the fifth row becomes the third group. Anything that
// refers to a group by its position depends on this.
TEST_F(GrombleDatabaseTest, TypeGroupsStopAtTheFirstUnreadablePieceAndEmptyGroupsAreDropped) {
    Table(GrombleDatabase::GROUP_SEGMENTS, R"({"Loop":"1,2,1"},{"Loop":"1,2,x,3"},{"Loop":"x"},{"Loop":""},{"Loop":"3"})");

    const std::unique_ptr<SegmentTypeSelector> selector = Database().QuerySegmentTypeSelector();

    EXPECT_THAT(selector->Groups(), ElementsAre(ElementsAre(1, 2, 1), ElementsAre(1, 2), ElementsAre(3)));
}

// --- the run and progression tables -----------------------------------------------------------------------------

TEST_F(GrombleDatabaseTest, RescueProbabilitiesAreAppendedInRowOrder) {
    Table(GrombleDatabase::PROBABILITY, R"({"Probability":0.5},{"Probability":0.25},{"Probability":1})");
    // One value is already present, so the test can tell appending from replacing: 0.9 has to stay
    // in front of the table's rows.
    std::vector<float> probabilities{0.9f};

    Database().QueryCharacterProbability(probabilities);

    EXPECT_THAT(probabilities, ElementsAre(0.9f, 0.5f, 0.25f, 1.0f));
}

TEST_F(GrombleDatabaseTest, ShopHeroesKeepTableOrderWithTheFallbackPriceAndTheTableIsLogged) {
    // The Jedi row has no UnlockPrice and must still be read, and its UnlockByDefault of 2 counts
    // as true just as 1 does.
    Table(GrombleDatabase::SHOP_CHARACTER,
          R"({"ID":"Commando","UnlockByDefault":1,"UnlockPrice":0,"UnlockType":"Medal"},
             {"ID":"Agent","UnlockByDefault":0,"UnlockPrice":900,"UnlockType":"Share"},
             {"ID":"Jedi","UnlockByDefault":2,"UnlockType":"Medal"})");
    std::vector<ShopMgr::ShopCharacterInfo> heroes;

    Database().QueryCharacterInfo(heroes);

    ASSERT_EQ(heroes.size(), 3u);
    EXPECT_EQ(heroes[0].Name, "Commando");
    EXPECT_TRUE(heroes[0].UnlockByDefault);
    EXPECT_EQ(heroes[1].Name, "Agent");
    EXPECT_FALSE(heroes[1].UnlockByDefault);
    EXPECT_EQ(heroes[1].unlockPrice, 1);  // the table's price is not the shop's
    EXPECT_EQ(heroes[1].UnlockType, "Share");
    EXPECT_TRUE(heroes[2].UnlockByDefault);
    // Exactly one informational line is expected for the whole query, not one per hero, and it has
    // to contain the quoted ID as it stands in the table.
    EXPECT_THAT(infos, ElementsAre(HasSubstr("\"Agent\"")));
}

TEST_F(GrombleDatabaseTest, GameSettingsKeepTheFirstValueOfARepeatedId) {
    // INITIAL_MEDAL occurs twice, with "250" and then "9". The first value wins, and the later row
    // is reported by its ID instead of overwriting it. Values stay text, whatever they hold.
    Table(GrombleDatabase::GAME_SETTINGS,
          R"({"ID":"INITIAL_MEDAL","Value":"250"},{"ID":"MAX_DASH_VALUE","Value":"80"},{"ID":"INITIAL_MEDAL","Value":"9"})");
    std::map<std::string, std::string> settings;

    Database().QueryGameSettings(settings);

    EXPECT_EQ(settings, (std::map<std::string, std::string>{{"INITIAL_MEDAL", "250"}, {"MAX_DASH_VALUE", "80"}}));
    EXPECT_THAT(errors, ElementsAre(HasSubstr("INITIAL_MEDAL")));
}

TEST_F(GrombleDatabaseTest, DailyRewardsAreAppendedInRowOrder) {
    Table(GrombleDatabase::DAILY_REWARDS,
          R"({"Type":"Medal","AdditionInfo":"","Amount":100},{"Type":"Character","AdditionInfo":"KillBill","Amount":0})");
    std::vector<DailyRewardRow> rewards;

    Database().QueryDailyReward(rewards);

    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].Type(), "Medal");
    EXPECT_EQ(rewards[0].Amount(), 100);
    EXPECT_EQ(rewards[1].Type(), "Character");
    EXPECT_EQ(rewards[1].AdditionalInfo(), "KillBill");
}

// The first three characters are cut off and the rest is looked up as a counter, so
// "MM_ENEMY_KILL" becomes ENEMY_KILL. "MM" is too short to have anything left after the prefix. An
// ID without a counter is logged, but its row stays in place with NONE.
TEST_F(GrombleDatabaseTest, MissionsNameTheirCounterAfterAThreeCharacterPrefixInAnyCase) {
    Table(GrombleDatabase::MISSIONS,
          R"({"ID":"MM_ENEMY_KILL","No":1,"Amount":10,"Reward":50,"Icon":"icon_kill"},
             {"ID":"mm_double_jump","No":2,"Amount":15,"Reward":40,"Icon":"icon_jump"},
             {"ID":"MM_NOTHING","No":3,"Amount":1,"Reward":1,"Icon":"x"},
             {"ID":"MM","No":4,"Amount":1,"Reward":1,"Icon":"y"})");
    std::vector<MiniMissionRow> missions;

    Database().QueryMiniMissionData(missions);

    ASSERT_EQ(missions.size(), 4u);  // the save refers to missions by row, so none goes missing
    EXPECT_EQ(missions[0].Id, RecordElement::ENEMY_KILL);
    EXPECT_EQ(missions[0].No, 1);
    // The description keeps the full ID, with its prefix and its letter case; only the counter
    // lookup works on the shortened text.
    EXPECT_EQ(missions[0].DescriptionID, "MM_ENEMY_KILL");
    EXPECT_EQ(missions[0].Amount, 10);
    EXPECT_EQ(missions[0].Reward, 50);
    EXPECT_EQ(missions[0].IconString, "icon_kill");
    EXPECT_EQ(missions[1].Id, RecordElement::DOUBLE_JUMP);
    EXPECT_EQ(missions[1].DescriptionID, "mm_double_jump");
    EXPECT_EQ(missions[2].Id, RecordElement::NONE);
    EXPECT_EQ(missions[3].Id, RecordElement::NONE);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("MM_NOTHING"), HasSubstr("MM")));
}

// NONE is a value of the enum, yet its name is refused as table text, so a table cannot select it
// on purpose. Text has to follow the enum's own spelling, including CHANGE_ENVIROMENT, and a
// longer word such as "ENEMY_KILLS" does not match its beginning.
TEST(RecordElementTest, CounterNamesParseInAnyCaseButTheMarkersDoNot) {
    const struct {
        const char* text;
        bool parses;
        RecordElement element;
    } cases[] = {
        {"MEDAL", true, RecordElement::MEDAL},
        {"distance_space_ship", true, RecordElement::DISTANCE_SPACE_SHIP},
        {"Change_Enviroment", true, RecordElement::CHANGE_ENVIROMENT},
        {"CHARACTER_UNLOCK", true, RecordElement::CHARACTER_UNLOCK},
        {"NONE", false, RecordElement::NONE},
        {"NUM_ELEMENT", false, RecordElement::NONE},
        {"", false, RecordElement::NONE},
        {"ENEMY_KILLS", false, RecordElement::NONE},
    };
    for (const auto& c : cases) {
        RecordElement element = RecordElement::NONE;
        EXPECT_EQ(TryParseRecordElement(c.text, element), c.parses) << c.text;
        EXPECT_EQ(element, c.element) << c.text;
    }
}

TEST_F(GrombleDatabaseTest, EveryFourAchievementRowsMakeOneAchievementNamedByItsFirstRow) {
    std::string rows;
    // Rows 0 to 3 and 4 to 7 form two achievements, and rows 8 and 9 are left over. "AC_ignored"
    // names no counter, so reading the ID of a later row in a group would add an error and break
    // the exact list at the end.
    const char* ids[] = {"AC_DISTANCE", "AC_ignored", "AC_ignored", "AC_ignored",
                         "ac_enemy_kill", "AC_ignored", "AC_ignored", "AC_ignored", "AC_MEDAL", "AC_MEDAL"};
    for (int row = 0; row < 10; ++row) {
        if (row) rows += ",";
        // Every value can be traced to its row: row 4 has icon4, amount 500 and reward 5. The
        // second achievement must therefore hold amounts 500 to 800 and rewards 5 to 8.
        rows += R"({"ID":")" + std::string(ids[row]) + R"(","Icon":"icon)" + std::to_string(row) +
                R"(","Amount":)" + std::to_string((row + 1) * 100) + R"(,"Reward":)" + std::to_string(row + 1) + "}";
    }
    Table(GrombleDatabase::ACHIEVEMENTS, rows);
    std::vector<AchievementRow> achievements;

    Database().QueryAchievement(achievements);

    ASSERT_EQ(achievements.size(), 2u);  // the two trailing rows make no achievement
    EXPECT_EQ(achievements[0].Id(), RecordElement::DISTANCE);
    EXPECT_EQ(achievements[0].Icon(), "icon0");
    EXPECT_THAT(achievements[0].Amounts(), ElementsAre(100, 200, 300, 400));
    EXPECT_EQ(achievements[1].Id(), RecordElement::ENEMY_KILL);
    EXPECT_EQ(achievements[1].Icon(), "icon4");
    EXPECT_THAT(achievements[1].Amounts(), ElementsAre(500, 600, 700, 800));
    EXPECT_THAT(achievements[1].Rewards(), ElementsAre(5, 6, 7, 8));
    EXPECT_EQ(achievements[1].Stage(), 0);
    // One line covers both leftover rows, and the ignored IDs inside complete groups are not
    // reported.
    EXPECT_THAT(errors, ElementsAre(HasSubstr("AC_MEDAL")));
}

// Four stages are needed. Three amounts are too few, so all four read as zero and the given 1, 2,
// 3 are not padded. Five rewards are more than enough: the first four are kept and the fifth is
// dropped without a message.
TEST(AchievementRowTest, TooFewStagesReadAsZeros) {
    std::vector<std::string> errors;
    // There is no fixture here to manage the sink. It refers to the local vector, so it is removed
    // again right after the constructor has run, before that vector goes out of scope.
    engine::Log::SetCaptureSink([&](engine::Log::Level, std::string_view line) { errors.emplace_back(line); });
    const AchievementRow row(RecordElement::DASH, "icon", {1, 2, 3}, {4, 5, 6, 7, 8});
    engine::Log::SetCaptureSink({});

    EXPECT_THAT(row.Amounts(), ElementsAre(0, 0, 0, 0));
    EXPECT_THAT(row.Rewards(), ElementsAre(4, 5, 6, 7));
    EXPECT_THAT(errors, ElementsAre(HasSubstr("Achievement is not enough amount. 3")));
}

// --- bad tables ---------------------------------------------------------------------------------------------------

// Every query over one table text; what each found, as a count.
size_t RowsFound(const GrombleDatabase& database, std::string_view path) {
    // Five tables are queried on their own. The other six share the code at the end, which runs
    // all six queries and adds up their rows; this works because the caller stores just one table
    // at a time, so the other five add nothing to the sum.
    if (path == GrombleDatabase::ENEMY_REWARDS) {
        std::map<std::string, EnemyRewardData> rewards;
        database.QueryEnemyReward(rewards);
        return rewards.size();
    }
    if (path == GrombleDatabase::SEGMENTS) return database.QuerySegment()->ChallengeSegments().size();
    if (path == GrombleDatabase::DEAD_EXPERIENCE) return database.QueryDifficultyByTime()->UserExpByDead().size();
    // Index 0 belongs to the table numbered 1, since the number in the name is one above the
    // index.
    if (path == "Database/DifficultyByTime1") return database.QueryDifficultyByTime(0).size();
    if (path == GrombleDatabase::GROUP_SEGMENTS) return database.QuerySegmentTypeSelector()->Groups().size();
    std::vector<float> probabilities;
    std::vector<ShopMgr::ShopCharacterInfo> heroes;
    std::map<std::string, std::string> settings;
    std::vector<DailyRewardRow> daily;
    std::vector<MiniMissionRow> missions;
    std::vector<AchievementRow> achievements;
    database.QueryCharacterProbability(probabilities);
    database.QueryCharacterInfo(heroes);
    database.QueryGameSettings(settings);
    database.QueryDailyReward(daily);
    database.QueryMiniMissionData(missions);
    database.QueryAchievement(achievements);
    return probabilities.size() + heroes.size() + settings.size() + daily.size() + missions.size() +
           achievements.size();
}

TEST_F(GrombleDatabaseTest, AMissingOrMalformedTableReadsAsNoRowsAndIsLogged) {
    const std::string_view paths[] = {GrombleDatabase::ENEMY_REWARDS, GrombleDatabase::SEGMENTS,
                                      GrombleDatabase::DEAD_EXPERIENCE, "Database/DifficultyByTime1",
                                      GrombleDatabase::GROUP_SEGMENTS,  GrombleDatabase::PROBABILITY,
                                      GrombleDatabase::SHOP_CHARACTER,  GrombleDatabase::GAME_SETTINGS,
                                      GrombleDatabase::DAILY_REWARDS,   GrombleDatabase::MISSIONS,
                                      GrombleDatabase::ACHIEVEMENTS};
    // A null entry means that the table is not stored at all. The others are cut-off JSON, a top
    // level that is an array or a number, a missing "values", and "values" that is not an array.
    // In the last one 1e400 exceeds the range of a double, and no rows are expected even from
    // tables that use neither column.
    const char* texts[] = {nullptr, "{\"values\":[", "[1,2]", "{\"rows\":[]}", "{\"values\":{}}", "7",
                           "{\"values\":[{\"Amount\":1e400,\"Probability\":1e400}]}"};
    for (std::string_view path : paths) {
        for (const char* text : texts) {
            // The null entry needs its own word here, because joining a null character pointer to
            // a std::string is undefined behaviour.
            SCOPED_TRACE(std::string(path) + " holding " + (text ? text : "nothing"));
            // All the tables are removed, not just the one under test; otherwise the text left by
            // the previous path would still be there and could add rows or errors.
            for (std::string_view other : paths) store->Remove(std::string(other) + ".json");
            if (text) store->Put(std::string(path) + ".json", text);
            // Lines pile up across passes. An old line naming the same path would satisfy the
            // Contains check below even if this pass logged nothing.
            errors.clear();

            EXPECT_EQ(RowsFound(Database(), path), 0u);
            // Contains is used rather than an exact list because one pass can log more than one
            // table: the shared branch of RowsFound also queries five tables that are absent.
            EXPECT_THAT(errors, Contains(HasSubstr(std::string(path))));
        }
    }
}

// A column of the wrong type costs the whole row, whereas an absent column reads as empty text or
// zero. The text amount, the bare string and the numeric Type are skipped with one error each; the
// Booster row and even the empty object are kept, which gives two rows and three errors.
TEST_F(GrombleDatabaseTest, ARowOfTheWrongShapeIsSkippedAndMissingColumnsReadAsEmpty) {
    Table(GrombleDatabase::DAILY_REWARDS,
          R"({"Type":"Medal","AdditionInfo":"","Amount":"lots"},
             "Medal",
             {"Type":"Booster","Amount":2},
             {"Type":7,"AdditionInfo":"","Amount":1},
             {})");
    std::vector<DailyRewardRow> rewards;

    Database().QueryDailyReward(rewards);

    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].Type(), "Booster");
    EXPECT_EQ(rewards[0].AdditionalInfo(), "");
    EXPECT_EQ(rewards[0].Amount(), 2);
    EXPECT_EQ(rewards[1].Type(), "");
    EXPECT_EQ(rewards[1].Amount(), 0);
    EXPECT_EQ(errors.size(), 3u);
}

// A number outside the field it is read into would wrap silently; the row is skipped and logged instead.
TEST_F(GrombleDatabaseTest, NumbersOutsideTheirFieldMakeABadRow) {
    // The first four cases sit on the two ends of a 32-bit signed integer and one step beyond
    // each. Cut to 32 bits, 4294967297 would turn into 1 and 18446744073709551615 into -1, both
    // plausible amounts. A fraction such as 2.5 is within range, so its row is kept.
    const struct {
        const char* amount;
        bool kept;
    } cases[] = {
        {"2147483647", true},   {"-2147483648", true},  {"2147483648", false}, {"-2147483649", false},
        {"4294967297", false},  {"1e300", false},       {"-1e300", false},     {"18446744073709551615", false},
        {"2.5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // The amount is inserted without quotes so that it is a JSON number. Each call replaces
        // the table of the case before.
        Table(GrombleDatabase::DAILY_REWARDS, std::string(R"({"Type":"Medal","Amount":)") + c.amount + "}");
        errors.clear();
        std::vector<DailyRewardRow> rewards;
        Database().QueryDailyReward(rewards);
        EXPECT_EQ(rewards.size(), c.kept ? 1u : 0u);
        if (!c.kept) {
            // The message has to name the offending column, in quotes, and it must be the only
            // one.
            EXPECT_THAT(errors, ElementsAre(HasSubstr("\"Amount\"")));
        }
    }

    // A float field takes any whole number but no double beyond a float's range.
    Table(GrombleDatabase::PROBABILITY, R"({"Probability":1e39},{"Probability":3e38},{"Probability":9007199254740993})");
    // The largest float is about 3.4e38, so the row with 1e39 is dropped and 3e38 stays.
    // 9007199254740993 is 2^53 + 1, which a float cannot hold exactly, but losing precision is no
    // reason to skip a row. Two rows remain.
    std::vector<float> probabilities;
    Database().QueryCharacterProbability(probabilities);
    EXPECT_EQ(probabilities.size(), 2u);
}

// Nothing may be cached between queries: the second call has to see the replaced table. Two
// vectors are used because the query appends, so a single one would mix the old row with the new
// ones.
TEST_F(GrombleDatabaseTest, EveryQueryReadsItsTableAfresh) {
    Table(GrombleDatabase::PROBABILITY, R"({"Probability":0.5})");
    std::vector<float> before;
    Database().QueryCharacterProbability(before);
    Table(GrombleDatabase::PROBABILITY, R"({"Probability":0.1},{"Probability":0.2})");
    std::vector<float> after;

    Database().QueryCharacterProbability(after);

    EXPECT_THAT(before, ElementsAre(0.5f));
    EXPECT_THAT(after, ElementsAre(0.1f, 0.2f));
}

// Destroy puts the singleton into a lasting quitting state in which Instance returns null instead
// of creating a new object. Instance is called twice to show that the first refusal does not lead
// to a later creation. The fixture's ResetForTests has to undo this state, or later tests in the
// same process would dereference null.
TEST_F(GrombleDatabaseTest, InstanceIsGoneForGoodOnceDestroyed) {
    GrombleDatabase* first = GrombleDatabase::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GrombleDatabase::Instance(), first);

    GrombleDatabase::Destroy();

    EXPECT_TRUE(GrombleDatabase::IsQuiting);
    EXPECT_EQ(GrombleDatabase::Instance(), nullptr);
    EXPECT_EQ(GrombleDatabase::Instance(), nullptr);
}

// --- the shipped tables -------------------------------------------------------------------------------------------

TEST_F(GrombleDatabaseTest, TheShippedTablesLoadWhole) {
    // From here on queries read the files in the data folder. The fixture's in-memory store is no
    // longer the one in use, so Table would have no effect on them.
    engine::Resources::UseStore(engine::ResourceStore::OverFolder(gromble::test::DataDir()));
    const GrombleDatabase& database = Database();

    std::map<std::string, EnemyRewardData> rewards;
    database.QueryEnemyReward(rewards);
    EXPECT_TRUE(rewards.contains("BigStaticEnemy"));
    EXPECT_TRUE(rewards.contains("UFOPatrolEnemy"));

    const std::unique_ptr<SegmentData> segments = database.QuerySegment();
    EXPECT_GE(segments->MaxDifficult(), 2);
    EXPECT_FALSE(segments->WowSegments().empty());
    EXPECT_FALSE(segments->PortalSegments().empty());

    // One difficulty table per experience row, each only naming levels that have segments and groups that exist.
    const std::unique_ptr<SegmentTypeSelector> selector = database.QuerySegmentTypeSelector();
    // A reference into the object owned by segments, which therefore has to stay alive for the
    // whole loop.
    const std::vector<UserExpDeadRow>& experience = segments->DifficultData().UserExpByDead();
    ASSERT_FALSE(experience.empty());
    EXPECT_EQ(experience[0].DeadAmount, 0);
    // Row by row, the death counts must strictly increase, starting from 0. The first row has no
    // predecessor, and the test on row also keeps the unsigned row - 1 from wrapping round.
    for (size_t row = 0; row < experience.size(); ++row) {
        SCOPED_TRACE(row);
        if (row) {
            EXPECT_LT(experience[row - 1].DeadAmount, experience[row].DeadAmount);
        }
        // Group numbers count from 1, so with three groups the valid numbers are 1 to 3. Groups
        // that were dropped as empty are not in this count, so a broken group row can make a
        // number here run past the end.
        for (int32_t group : experience[row].ValidSegmentType) {
            EXPECT_GE(group, 1);
            EXPECT_LE(group, static_cast<int32_t>(selector->Groups().size()));
        }
        // The position of the experience row selects the curve: row 0 needs DifficultyByTime1, row
        // 1 needs DifficultyByTime2. Adding an experience row therefore calls for one more table,
        // and the test stops at the first one without rows.
        const std::vector<SegmentDifficultRow> curve = database.QueryDifficultyByTime(static_cast<int32_t>(row));
        ASSERT_FALSE(curve.empty());
        for (const SegmentDifficultRow& step : curve) {
            EXPECT_GE(step.Difficult, 2);
            EXPECT_LE(step.Difficult, segments->MaxDifficult());
        }
    }

    std::vector<float> probabilities;
    database.QueryCharacterProbability(probabilities);
    EXPECT_FALSE(probabilities.empty());

    std::vector<ShopMgr::ShopCharacterInfo> heroes;
    database.QueryCharacterInfo(heroes);
    EXPECT_FALSE(heroes.empty());

    std::map<std::string, std::string> settings;
    database.QueryGameSettings(settings);
    // Only the presence of these IDs is checked, not their values, and a failure prints the ID
    // concerned.
    for (const char* key : {"INITIAL_MEDAL", "REVIVE_MEDAL_COST", "ROCKET_BOOSTER_COST", "DOUBLE_MEDAL_BOOSTER_COST",
                            "MAX_DASH_VALUE"}) {
        EXPECT_TRUE(settings.contains(key)) << key;
    }

    std::vector<DailyRewardRow> daily;
    database.QueryDailyReward(daily);
    EXPECT_GE(daily.size(), 5u);  // at least one week

    std::vector<MiniMissionRow> missions;
    database.QueryMiniMissionData(missions);
    EXPECT_GE(missions.size(), 3u);  // one for each mission slot

    std::vector<AchievementRow> achievements;
    database.QueryAchievement(achievements);
    EXPECT_FALSE(achievements.empty());

    // Every row read: no unknown reward kind, counter, bad row or stray achievement row.
    EXPECT_THAT(errors, IsEmpty());
}

}  // namespace
