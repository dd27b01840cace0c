/*
 * Checks the endless section generator from its parts up to a whole run. The player's tries pick
 * an experience row, which decides the difficulty curve and the allowed type groups. An ordinary
 * section takes its level from a curve row and its type from the chosen group, and a search then
 * looks for a segment of that type whose pattern differs from the last. EndlessGeneratorTest
 * writes its own tables, while EndlessRunTest walks a hero through the game's. Both rely on static
 * state, so tables, tries and seed are set before a generator is built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SectionFixture.h"
#include "actors/Player.h"
#include "core/GameCamera.h"
#include "engine/platform/Random.h"
#include "generation/DBGenerator.h"
#include "generation/GrombleDatabase.h"
#include "generation/SectionGeneratorDef.h"
#include "generation/SegmentData.h"
#include "generation/SegmentTypeSelector.h"
#include "progression/RecordElement.h"
#include "progression/RunRecord.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Lays a level's list in a known order, and the last pattern, for the search.
struct SegmentDataTestPeer {
    // Puts the list straight under its level, past the filter by tries and the shuffle, so that a
    // test knows which index holds which segment.
    static void SetLevel(SegmentData& data, int32_t level, std::vector<Segment> list) {
        data.challengeSegmentByDif[level] = std::move(list);
    }
    // The search avoids this pattern. Tests pass -1, which no listed segment has, when nothing is
    // to be avoided.
    static void SetLastPattern(SegmentData& data, int32_t pattern) { data.lastPattern = pattern; }
};

namespace gromble::test {
namespace {

constexpr const char* NOT_FOUND = SegmentData::NOT_FOUND;

// One ordinary segment row of the segment table.
struct SegmentRow {
    std::string name;
    int level, type, pattern;
    // Both ends count: a row with 2 and 4 is offered at 2, 3 and 4 tries. The defaults cover the
    // tries used in these tests.
    int deadMin = 0, deadMax = 999;
    // Wow marks a surprise and Portal a portal. Other words, such as SpecialHard in a test below,
    // still make an ordinary segment.
    std::string challenge = "Challenge";
};
// One row of a difficulty curve.
struct CurveRow {
    // The order lets a row be written as {2, 11, 0, 1}: level 2, speed 11, no cage, portal.
    int level, speed, cage = 0, portal = 0;
};

// The endless generator over design tables held in memory, in the real game scene with its spawners: two levels
// of two types with two patterns each, one surprise pair, one portal, one experience row allowing the one type
// group 1,2, and a curve the test writes. The player has finished every tutorial unless a test says otherwise.
class EndlessGeneratorTest : public SectionTest {
protected:
    // The database and the run record outlive a test, so they are cleared before the tables are
    // written. The base set-up comes first because it provides the game and the store used here.
    void SetUp() override {
        SectionTest::SetUp();
        GrombleDatabase::ResetForTests();
        RunRecord::Instance().Reset();
        engine::Random::InitState(7);
        // Step 15 counts as past the tutorials, so specials and cages are allowed; tests that need
        // an earlier stage set a lower step.
        GameTestPeer::SetTutorialStep(*game, 15);
        DefaultTables();
    }
    void DefaultTables() {
        Segments({{"L2_T1_a", 2, 1, 1},
                  {"L2_T1_b", 2, 1, 2},
                  {"L2_T2_a", 2, 2, 3},
                  {"L2_T2_b", 2, 2, 4},
                  {"L3_T1_a", 3, 1, 5},
                  {"L3_T2_a", 3, 2, 6},
                  {"Wow_a", 0, 0, 100, 0, 999, "Wow"},
                  {"Wow_b", 0, 0, 101, 0, 999, "Wow"},
                  {"Gate", 0, 0, 200, 0, 999, "Portal"}});
        Table(GrombleDatabase::DEAD_EXPERIENCE, {{{"NumOfDead", 0}, {"Scenario", "1"}}});
        Groups({"1,2"});
        Curve(1, {{2, 10}, {2, 12}, {2, 15}});
    }
    // Clears the shared state first and takes the scene down last, the reverse of SetUp.
    void TearDown() override {
        RunRecord::Instance().Reset();
        GrombleDatabase::ResetForTests();
        SectionTest::TearDown();
    }

    // Replaces a table. A path that was loaded before could still be held with its old rows, so it
    // is released before the new text is stored.
    void Table(std::string_view path, const nlohmann::json& rows) {
        engine::Resources::Release(std::string(path));
        Put(path, nlohmann::json{{"values", rows}}.dump());
    }
    void Segments(const std::vector<SegmentRow>& rows) {
        nlohmann::json values = nlohmann::json::array();
        for (const SegmentRow& row : rows) {
            values.push_back({{"Name", row.name},           {"Difficulty", row.level},       {"ChallengePoint", row.type},
                              {"Pattern", row.pattern},     {"DeadRequireMin", row.deadMin}, {"DeadRequireMax", row.deadMax},
                              {"Challenge", row.challenge}});
        }
        Table(GrombleDatabase::SEGMENTS, values);
    }
    // Table numbers start at 1 while experience rows count from 0, so row 1 uses Curve(2, ...).
    // Time is 0 in each row, since these tests take the rows by their order.
    void Curve(int number, const std::vector<CurveRow>& rows) {
        nlohmann::json values = nlohmann::json::array();
        for (const CurveRow& row : rows) {
            values.push_back({{"Time", 0}, {"Difficulty", row.level}, {"Speed", row.speed}, {"Cage", row.cage},
                              {"Portal", row.portal}});
        }
        Table(std::string(GrombleDatabase::DIFFICULTY_BY_TIME) + std::to_string(number), values);
    }
    // Writes one experience row for each amount, each allowing only type group 1.
    void Experience(const std::vector<int>& deadAmounts) {
        nlohmann::json values = nlohmann::json::array();
        for (int dead : deadAmounts) values.push_back({{"NumOfDead", dead}, {"Scenario", "1"}});
        Table(GrombleDatabase::DEAD_EXPERIENCE, values);
    }
    void Groups(const std::vector<std::string>& loops) {
        nlohmann::json values = nlohmann::json::array();
        for (const std::string& loop : loops) values.push_back({{"Loop", loop}});
        Table(GrombleDatabase::GROUP_SEGMENTS, values);
    }
    static void SetTries(int tries) {
        // Records are written only while a run records; the tries are set as a finished restart leaves them.
        const bool recording = Game::EnableRecord;
        Game::EnableRecord = true;
        RunRecord::Instance().Set(RecordElement::TRY_AGAIN_TIME, tries);
        // The flag is static on Game, so the earlier value is put back for whatever runs next.
        Game::EnableRecord = recording;
    }

    // Tests that change a table or the tutorial step build a new generator afterwards, so that it
    // starts from the new state.
    std::unique_ptr<DBGenerator> MakeGenerator() {
        auto generator = std::make_unique<DBGenerator>();
        generator->Init(DatabaseSectionGeneratorDef());
        generator->Reset();
        return generator;
    }
    // Draws count names in a row and, if asked, keeps the start callbacks without running them.
    // Callback i then belongs to name i, and a test decides when its section is reached.
    static std::vector<std::string> Take(DBGenerator& generator, int count,
                                         std::vector<SectionGenerator::StartCallback>* callbacks = nullptr) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            SectionGenerator::StartCallback onStart;
            const std::optional<std::string> name = generator.Next(onStart);
            EXPECT_TRUE(name.has_value()) << "the endless generator never runs out";
            // The check above does not stop the loop, so a missing name is kept as an empty string
            // and the positions of the later names stay right.
            names.push_back(name.value_or(""));
            if (callbacks) callbacks->push_back(std::move(onStart));
        }
        return names;
    }
    // The run-speed offset a start callback left, as the hero's speed over a base of 0.
    float SpeedOffset() {
        // With base speed and distance at 0, whatever speed remains is the offset. The call
        // overwrites both inputs.
        PlayerSpeedController& speed = GameTestPeer::SpeedController(*game);
        speed.SetBaseSpeed(0.0f);
        speed.SetCurDist(0.0f);
        return speed.GetSpeed();
    }
    // Counts lines that contain the text, so a line holding it twice still adds one.
    int Count(std::string_view text) const {
        int count = 0;
        for (const std::string& line : logLines) count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

// --- experience and curve ---------------------------------------------------------------------------------------

TEST_F(EndlessGeneratorTest, TheTriesChooseTheExperienceRowWhoseCurveIsMadeRelativeToItsFirstSpeed) {
    Curve(1, {{2, 10}, {2, 12}, {2, 15}});
    Curve(2, {{3, 20}, {3, 21}});
    Curve(3, {{4, 5}});
    struct Case {
        std::vector<int> experience;
        int tries;
        int row;
        std::vector<int> speeds;
    };
    // The row taken is the last one whose amount is not above the tries: with 0, 5 and 20, 7 tries
    // give row 1 and 500 give row 2. Tries below the first amount, or no rows at all, give row 0.
    // Speeds are then counted from the curve's first: 10, 12, 15 become 0, 2, 5.
    const std::vector<Case> cases = {
        {{0, 5, 20}, 0, 0, {0, 2, 5}},   {{0, 5, 20}, 4, 0, {0, 2, 5}}, {{0, 5, 20}, 7, 1, {0, 1}},
        {{0, 5, 20}, 20, 2, {0}},        {{0, 5, 20}, 500, 2, {0}},     {{3, 5}, 0, 0, {0, 2, 5}},
        {{3, 5}, 3, 0, {0, 2, 5}},       {{}, 9, 0, {0, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tries " + std::to_string(c.tries));
        // The tries have to be in the record before the curve is constructed below, because its
        // constructor already chooses the row.
        SetTries(c.tries);
        logLines.clear();
        std::vector<UserExpDeadRow> rows;
        for (int dead : c.experience) rows.push_back({dead, {1}});
        SegmentRuleDifficultByTime curve(rows);
        EXPECT_EQ(curve.GetCurrentUserExp(), c.row);
        std::vector<int> speeds;
        for (const SegmentDifficultRow& row : curve.Rows()) speeds.push_back(row.Speed);
        EXPECT_EQ(speeds, c.speeds);
        EXPECT_TRUE(Logged("Choose User Experience Index : " + std::to_string(c.row)));
    }
}

TEST_F(EndlessGeneratorTest, AResetKeepsTheRelativeCurveUnlessTheExperienceChangesAndTheLastRowRepeats) {
    Curve(2, {{3, 20}, {3, 26}});
    // The two rows allow different groups, 1 and 2, so the valid types reveal which row is in use
    // after a reset.
    SegmentRuleDifficultByTime curve(std::vector<UserExpDeadRow>{{0, {1}}, {5, {2}}});
    std::vector<int> speeds;
    for (int i = 0; i < 5; ++i) speeds.push_back(curve.Next()->Speed);
    EXPECT_EQ(speeds, (std::vector<int>{0, 2, 5, 5, 5})) << "rows 1, 2, 3, then 3 again";

    curve.Reset();
    EXPECT_EQ(curve.GetCurDifficult()->Speed, 0) << "from the first row again";
    EXPECT_EQ(curve.Rows().back().Speed, 5) << "speeds are made relative once per load, not at every reset";
    EXPECT_THAT(curve.GetValidSegmentType(), ElementsAre(1));

    SetTries(5);
    // Five tries reach the second row, so this reset loads curve 2: 20 and 26 become 0 and 6, and
    // the allowed group changes from 1 to 2.
    curve.Reset();
    EXPECT_EQ(curve.GetCurrentUserExp(), 1);
    ASSERT_EQ(curve.Rows().size(), 2u);
    EXPECT_EQ(curve.Rows()[1].Speed, 6);
    EXPECT_THAT(curve.GetValidSegmentType(), ElementsAre(2));

    // A curve without rows gives none, and no row is in use.
    Curve(1, {});
    // The tries are still 5, but with a single experience row the choice stays at row 0 and so at
    // the emptied curve 1.
    SegmentRuleDifficultByTime empty(std::vector<UserExpDeadRow>{{0, {1}}});
    EXPECT_EQ(empty.Next(), nullptr);
    EXPECT_EQ(empty.GetCurDifficult(), nullptr);
    SegmentRuleDifficultByTime none(std::vector<UserExpDeadRow>{});
    EXPECT_EQ(none.GetCurrentUserExp(), 0) << "no experience row: the first curve";
    // Without an experience row the allowed groups are the single number 0, not an empty list.
    EXPECT_THAT(none.GetValidSegmentType(), ElementsAre(0));
}

// --- the lists per level ----------------------------------------------------------------------------------------

TEST_F(EndlessGeneratorTest, LevelListsHoldTheSegmentsOfferedForTheTriesWithThePlaceholderWhereNoneIs) {
    struct Case {
        int tries;
        std::vector<std::vector<std::string>> levels;  // levels 2 to 4
        std::vector<int> warned;
    };
    // Level 3 has no row at all, and the two rows of level 4 leave 2 to 4 tries uncovered. The
    // cases below meet both ways for a level to end up empty.
    Segments({{"One", 1, 1, 1},
              {"Two", 2, 1, 2},
              {"TwoFrom2", 2, 2, 3, 2, 4},
              {"FourEasy", 4, 1, 4, 0, 1},
              {"FourHard", 4, 2, 5, 5, 999, "SpecialHard"}});
    // Level 4 shows the limits: FourEasy is offered up to 1 try and FourHard from 5, so at 2 to 4
    // tries the level holds the placeholder and a second warning is logged.
    const std::vector<Case> cases = {
        {0, {{"Two"}, {NOT_FOUND}, {"FourEasy"}}, {3}},
        {1, {{"Two"}, {NOT_FOUND}, {"FourEasy"}}, {3}},
        {2, {{"Two", "TwoFrom2"}, {NOT_FOUND}, {NOT_FOUND}}, {3, 4}},
        {4, {{"Two", "TwoFrom2"}, {NOT_FOUND}, {NOT_FOUND}}, {3, 4}},
        {5, {{"Two"}, {NOT_FOUND}, {"FourHard"}}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tries " + std::to_string(c.tries));
        SetTries(c.tries);
        logLines.clear();
        auto data = GrombleDatabase::Instance()->QuerySegment();
        EXPECT_EQ(data->LevelSegments(1), nullptr) << "level 1 is never offered";
        EXPECT_EQ(data->LevelSegments(5), nullptr);
        for (int level = 2; level <= 4; ++level) {
            ASSERT_NE(data->LevelSegments(level), nullptr);
            std::vector<std::string> names;
            for (const Segment& segment : *data->LevelSegments(level)) names.push_back(segment.Name);
            // The lists in a case start at level 2, so level 2 is at index 0.
            EXPECT_EQ(names, c.levels[static_cast<std::size_t>(level - 2)]) << "level " << level;
        }
        std::vector<int> warned;
        for (int level = 2; level <= 4; ++level) {
            if (Logged("Difficult " + std::to_string(level) + " is not found. Add SectionNotFound instead.")) {
                warned.push_back(level);
            }
        }
        EXPECT_EQ(warned, c.warned);
        // Level 3 is empty in each case, so its first segment is the placeholder. Its fields are
        // fixed: Difficult stays 2 even though it stands in the list of level 3. The upper limit
        // is the largest 32-bit integer.
        const Segment& placeholder = data->LevelSegments(3)->front();
        EXPECT_EQ(placeholder.Difficult, 2);
        EXPECT_EQ(placeholder.Type, 2);
        EXPECT_EQ(placeholder.Pattern, 1000);
        EXPECT_EQ(placeholder.UserDeadRequireMax, 2147483647);
    }

    // The lists are rebuilt only when the tries changed.
    SetTries(2);
    auto data = GrombleDatabase::Instance()->QuerySegment();
    // Getting the data has already built the lists and logged the warnings. From here on a warning
    // is the sign of a rebuild.
    logLines.clear();
    data->Reset();
    EXPECT_EQ(Count("is not found"), 0);
    SetTries(3);
    data->Reset();
    // At 3 tries levels 3 and 4 are both empty, so one rebuild logs two lines.
    EXPECT_EQ(Count("is not found"), 2);

    // Only level 1 or nothing: no lists at all.
    Segments({{"One", 1, 1, 1}});
    EXPECT_EQ(GrombleDatabase::Instance()->QuerySegment()->LevelSegments(2), nullptr);
}

TEST_F(EndlessGeneratorTest, ChangingLevelGroupsItsSegmentsByTypeInASeededOrderAndAnUnknownLevelKeepsTheOldOne) {
    std::vector<SegmentRow> rows;
    // Types 1, 2 and 3 get four segments each. Sorting by type still leaves 24 * 24 * 24 = 13824
    // orders for the shuffle to choose from.
    for (int i = 0; i < 12; ++i) rows.push_back({"S" + std::to_string(i), 2, 1 + i % 3, i});
    Segments(rows);
    auto order = [&](std::uint32_t seed) {
        // Seeded before the data is fetched, so that both runs with one seed begin their draws
        // from the same state.
        engine::Random::InitState(seed);
        auto data = GrombleDatabase::Instance()->QuerySegment();
        std::vector<std::string> first, second;
        EXPECT_EQ(data->ChangeToDif(2), 2);
        for (const Segment& s : *data->LevelSegments(2)) first.push_back(s.Name);
        std::vector<int> types;
        for (const Segment& s : *data->LevelSegments(2)) types.push_back(s.Type);
        EXPECT_TRUE(std::ranges::is_sorted(types));
        data->ChangeToDif(2);
        for (const Segment& s : *data->LevelSegments(2)) second.push_back(s.Name);
        EXPECT_NE(first, second) << "each change to the level shuffles afresh";

        logLines.clear();
        // The return value is the level now in use. Level 1 has no list, so the answer is still 2
        // and the refusal shows only in the log.
        EXPECT_EQ(data->ChangeToDif(1), 2);
        EXPECT_EQ(data->GetLastDif(), 2);
        EXPECT_TRUE(Logged("Difficult :1 doesn't exist."));
        return first;
    };
    EXPECT_EQ(order(3), order(3));
    EXPECT_NE(order(3), order(4));
}

// --- the search ---------------------------------------------------------------------------------------------------

TEST_F(EndlessGeneratorTest, TheSearchStartsAtItsIndexWalksTheTypesBlockAndComesRound) {
    // Level 2, sorted by type: types 1 1 1 2 2 3 with patterns 10 11 10 20 20 30.
    const std::vector<Segment> list = {{"a", 2, 1, 10}, {"b", 2, 1, 11}, {"c", 2, 1, 10},
                                       {"d", 2, 2, 20}, {"e", 2, 2, 20}, {"f", 2, 3, 30}};
    // The start index is passed by reference, and after is what it holds when the search returns,
    // whether or not a segment was found.
    struct Case {
        int start, type, lastPattern;
        bool found;
        int after;
    };
    // In the second case index 1 is b, whose pattern 11 was the last, so the search moves to c at
    // 2. In the third, c and then a both have pattern 10, so it comes round to b at 1. When
    // nothing fits, an index inside the list is handed back as it was, and one outside it becomes
    // 0.
    const std::vector<Case> cases = {
        {0, 1, -1, true, 0},   // the stored index itself, when its pattern differs
        {1, 1, 11, true, 2},   // walks on within the block
        {2, 1, 10, true, 1},   // from the block's end back to its first, then on
        {0, 1, 10, true, 1},
        {3, 2, 20, false, 3},  // every segment of the type has the last pattern: the start stays
        {4, 2, 20, false, 4},
        {5, 3, -1, true, 5},   // the last block wraps round the whole list
        {5, 3, 30, false, 5},
        {0, 4, -1, false, 0},  // a type the level lacks
        {9, 2, -1, true, 3},   // a start past the list counts as 0, then the type's first
        {-1, 2, 20, false, 0}, // a start outside the block whose every pattern is the last one: no endless walk
        {0, 3, 30, false, 0},
    };
    auto data = GrombleDatabase::Instance()->QuerySegment();
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + " type " + std::to_string(c.type) + " last pattern " +
                     std::to_string(c.lastPattern));
        SegmentDataTestPeer::SetLevel(*data, 2, list);
        SegmentDataTestPeer::SetLastPattern(*data, c.lastPattern);
        // A copy, since the search writes its result into this variable and the case is const.
        int32_t start = c.start;
        EXPECT_EQ(data->FindAValidSegment(start, c.type, 2), c.found);
        EXPECT_EQ(start, c.after);
    }
    int32_t start = 3;
    EXPECT_FALSE(data->FindAValidSegment(start, 1, 7)) << "a level without a list";
    // With no list to point into, the index falls back to 0, unlike a failed search in a level
    // that has one.
    EXPECT_EQ(start, 0);
}

// --- choosing -----------------------------------------------------------------------------------------------------

TEST_F(EndlessGeneratorTest, WithinALevelEachTypeKeepsItsSegmentUntilThePatternRepeatsOrTheLevelChanges) {
    // Five rows of level 2 and two of level 3 serve eight calls, so the eighth falls on the
    // repeated last row.
    Curve(1, {{2, 10}, {2, 10}, {2, 10}, {2, 10}, {2, 10}, {3, 10}, {3, 10}});
    auto generator = MakeGenerator();
    const std::vector<std::string> names = Take(*generator, 8);
    // Group 1,2: the types alternate and each keeps its segment, since the other type's pattern sat between.
    EXPECT_EQ(names[0], names[2]);
    EXPECT_EQ(names[0], names[4]);
    EXPECT_EQ(names[1], names[3]);
    EXPECT_THAT(names[0], HasSubstr("L2_T1"));
    EXPECT_THAT(names[1], HasSubstr("L2_T2"));
    // The walk through the types goes on across a change of level: the sixth section has type 2,
    // just as it would have had in level 2.
    EXPECT_EQ(names[5], "L3_T2_a");
    EXPECT_EQ(names[6], "L3_T1_a");
    EXPECT_EQ(names[7], "L3_T2_a") << "the last row repeats";

    // One type over and over: the two patterns take turns; a type the level lacks takes the list's first.
    Groups({"1"});
    Curve(1, {{2, 10}});
    generator = MakeGenerator();
    const std::vector<std::string> ones = Take(*generator, 4);
    // With one type the last pattern is the segment's own, so the search has to step to the other
    // segment each time.
    EXPECT_NE(ones[0], ones[1]);
    EXPECT_EQ(ones[0], ones[2]);
    EXPECT_EQ(ones[1], ones[3]);
    Groups({"5"});
    generator = MakeGenerator();
    const std::vector<std::string> missing = Take(*generator, 2);
    EXPECT_THAT(missing[0], HasSubstr("L2_T1")) << "sorted by type, the first of the list";
    // The fallback to the first of the list ignores the last pattern, so the same segment comes
    // twice in a row.
    EXPECT_EQ(missing[0], missing[1]);
}

TEST_F(EndlessGeneratorTest, APortalRowBringsASurpriseThenThePortalThenTheNextRow) {
    // The second row gives an ordinary section of its own and also makes two specials due. These
    // use up no row, so the fifth name comes from the third row.
    Curve(1, {{2, 10}, {2, 11, 0, 1}, {3, 14}, {3, 17}});
    auto generator = MakeGenerator();
    std::vector<SectionGenerator::StartCallback> callbacks;
    const std::vector<std::string> names = Take(*generator, 5, &callbacks);
    EXPECT_THAT(names[1], HasSubstr("L2_"));
    EXPECT_THAT(names[2], ::testing::AnyOf("Wow_a", "Wow_b"));
    EXPECT_EQ(names[3], "Gate");
    // The ordinary sections before had types 1 and 2. The specials take no step in the group, so
    // type 1 is next.
    EXPECT_EQ(names[4], "L3_T1_a") << "the row after the portal row, and the type walk where it was";

    // The surprise's callback makes the hero look surprised; the portal's has none, and neither moves the speed.
    ASSERT_TRUE(callbacks[1]);
    // Offsets are the row's speed less the first row's 10: 11 gives 1 and 14 gives 4. The
    // callbacks run in section order because the checks for the specials compare with the offset
    // left before them.
    callbacks[1]();
    EXPECT_EQ(SpeedOffset(), 1.0f);
    ASSERT_TRUE(callbacks[2]);
    callbacks[2]();
    ASSERT_NE(game->GetGameCamera(), nullptr);
    EXPECT_EQ(game->GetGameCamera()->GetState(), CameraState::Suprise);
    EXPECT_EQ(SpeedOffset(), 1.0f);
    EXPECT_FALSE(callbacks[3]);
    ASSERT_TRUE(callbacks[4]);
    callbacks[4]();
    EXPECT_EQ(SpeedOffset(), 4.0f);

    // Before the basic tutorial is over no special comes; without surprise segments the portal still follows.
    GameTestPeer::SetTutorialStep(*game, 0);
    generator = MakeGenerator();
    // The ordinary names contain an L, while Wow_a, Wow_b and Gate do not, so a special among the
    // five would fail here.
    for (const std::string& name : Take(*generator, 5)) EXPECT_THAT(name, HasSubstr("L"));
    GameTestPeer::SetTutorialStep(*game, 15);
    Segments({{"L2_T1_a", 2, 1, 1}, {"L2_T2_a", 2, 2, 3}, {"Gate", 0, 0, 200, 0, 999, "Portal"}});
    Curve(1, {{2, 10}, {2, 11, 0, 1}, {2, 12}});
    generator = MakeGenerator();
    // The surprise's turn goes to an ordinary section of the next type, here type 1 after type 2,
    // and the portal comes one call later.
    EXPECT_THAT(Take(*generator, 4), ElementsAre("L2_T1_a", "L2_T2_a", "L2_T1_a", "Gate"));
}

TEST_F(EndlessGeneratorTest, TheSameSeedLaysTheSameSections) {
    std::vector<SegmentRow> rows;
    for (int level = 2; level <= 4; ++level) {
        for (int i = 0; i < 6; ++i) rows.push_back({"L" + std::to_string(level) + "_" + std::to_string(i), level, 1 + i % 2, i});
    }
    rows.push_back({"Wow_a", 0, 0, 100, 0, 999, "Wow"});
    rows.push_back({"Wow_b", 0, 0, 101, 0, 999, "Wow"});
    rows.push_back({"Gate", 0, 0, 200, 0, 999, "Portal"});
    Segments(rows);
    // Both groups are allowed, so the choice of group is one more thing that can depend on the
    // seed.
    Table(GrombleDatabase::DEAD_EXPERIENCE, {{{"NumOfDead", 0}, {"Scenario", "1,2"}}});
    Groups({"1,2", "2,2,1"});
    Curve(1, {{2, 0}, {3, 0}, {2, 0, 0, 1}, {4, 0}, {3, 0}, {4, 0, 0, 1}, {2, 0}, {4, 0}});
    // The seed is set before the generator is built, because a draw made while it is being set up
    // has to repeat as well.
    auto run = [&](std::uint32_t seed) {
        engine::Random::InitState(seed);
        auto generator = MakeGenerator();
        return Take(*generator, 30);
    };
    EXPECT_EQ(run(11), run(11));
    // Two seeds may happen to lay the same run, so the test asks for more than one distinct run
    // among five and not for five.
    std::set<std::vector<std::string>> runs;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) runs.insert(run(seed));
    EXPECT_GT(runs.size(), 1u);
}

// --- at the section start -----------------------------------------------------------------------------------------

TEST_F(EndlessGeneratorTest, StartCallbacksSetTheSpeedThenTheCageAsTheHeroReachesEachSection) {
    // A run before the cage tutorial: its first caged row gives no cage, the next caged row does.
    GameTestPeer::SetTutorialStep(*game, 1);
    Curve(1, {{2, 10, 1}, {2, 13, 0}, {2, 12, 1}, {2, 18, 1}});
    for (const char* name : {"L2_T1_a", "L2_T1_b", "L2_T2_a", "L2_T2_b"}) PutSection(name, 10);
    PutSection(NOT_FOUND, 10);
    // The list begins with the number of names that follow it, so adding a section means raising
    // the 5 as well.
    PutText("Sections/list", "5\nSectionIsNotFound\nL2_T1_a\nL2_T1_b\nL2_T2_a\nL2_T2_b\n");
    Put("SectionGenerators/Endless", R"({"$type": "DatabaseSectionGeneratorDef"})");
    Put("SectionGenerators/Pair", R"({"$type": "SequenceSectionGeneratorDef", "sectionNames": ["a1", "a2"]})");
    // Nothing after the endless generator is ever reached.
    sections->Init({"Endless", "Pair"});
    // Twenty names go well past the four rows of the curve, and none of them is a1 or a2.
    for (int i = 0; i < 20; ++i) EXPECT_THAT(SectionSpawnerTestPeer::NextName(*sections), HasSubstr("L2_T"));
    // A second Init begins afresh, so the names drawn above do not shift the rows that the speeds
    // below are compared with.
    sections->Init({"Endless"});
    SetScreen(1000);
    // One Run lays one section, so four of them put one section for each curve row in the queue.
    for (int i = 0; i < 4; ++i) sections->Run();
    ASSERT_EQ(ObjectSpawnerTestPeer::SectionsWaiting(*spawner), 4);

    Player hero;
    hero.Reset();
    // The hero starts left of the first section, so no start has been passed before the steps
    // below.
    hero.Init(engine::SceneObject::Create("Hero"), nullptr, {}, {}, {-5, 0}, 0, {1, 1}, 0, nullptr);
    GameTestPeer::SetPlayer(*game, &hero);
    struct Step {
        float heroX;
        float speed;
        bool cage;
    };
    // The positions are ten apart, as the sections are, so each step passes one more start. Speeds
    // 10, 13, 12 and 18 less the first 10 give 0, 3, 2 and 8. The first row asks for a cage and
    // gets none.
    for (const Step& step : {Step{1, 0, false}, Step{11, 3, false}, Step{21, 2, true}, Step{31, 8, true}}) {
        SCOPED_TRACE("hero at " + std::to_string(step.heroX));
        // Set to the opposite of what is expected, so a callback that left the cage alone would
        // fail the check.
        spawner->SetEnableCage(!step.cage);
        hero.SetPosition({step.heroX, 0});
        spawner->Run();
        EXPECT_EQ(SpeedOffset(), step.speed);
        EXPECT_EQ(spawner->IsCageEnabled(), step.cage);
    }
    // The game holds a pointer to a local hero, so it has to be cleared before the hero goes out
    // of scope.
    GameTestPeer::SetPlayer(*game, nullptr);
}

TEST_F(EndlessGeneratorTest, TheRunsGroupComesFromTheAllowedOnesClampedToTheGroupsThereAre) {
    SegmentTypeSelector selector({{1, 2}, {3, 1}});
    struct Case {
        std::vector<int32_t> allowed;
        std::set<int32_t> chosen;
    };
    // Allowed numbers count from 1 and the chosen index from 0, so {2} gives 1. With two groups, 3
    // is brought down to the last and 0 up to the first, and an empty list gives the first group.
    const std::vector<Case> cases = {{{1}, {0}}, {{2}, {1}}, {{3}, {1}}, {{0}, {0}}, {{1, 3}, {0, 1}}, {{}, {0}}};
    for (const Case& c : cases) {
        std::set<int32_t> chosen;
        // Twenty seeds are tried so that {1, 3} shows both of its outcomes; the other cases must
        // give one result whatever the seed.
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            engine::Random::InitState(seed);
            // Moves the walk off its start, so that an index of 0 afterwards shows that PickFrom
            // put it back.
            selector.GoNextType();
            selector.PickFrom(c.allowed);
            EXPECT_EQ(selector.GetIndex(), 0);
            chosen.insert(selector.GetChoose());
        }
        EXPECT_EQ(chosen, c.chosen);
    }
    selector.PickFrom({2});
    std::vector<int32_t> walk;
    for (int i = 0; i < 5; ++i) walk.push_back(selector.NextType().value_or(-1));
    // The walk begins with the group's first type and comes round after the second, so five calls
    // on {3, 1} end on 3.
    EXPECT_EQ(walk, (std::vector<int32_t>{3, 1, 3, 1, 3}));

    SegmentTypeSelector none({});
    // Picking from no groups is allowed; it leaves no current type, which the caller sees as an
    // empty optional.
    none.PickFrom({2});
    EXPECT_FALSE(none.GetCurrentType().has_value());
}

// --- bad tables ---------------------------------------------------------------------------------------------------

TEST_F(EndlessGeneratorTest, BadTablesGiveThePlaceholderWithALogLineAndNeverStop) {
    struct Case {
        std::string what;
        std::function<void()> spoil;
        std::string logged;
        std::string secondName;  // what the second call gives
    };
    // Five kinds of damage last, so the second name is the placeholder too. In the last case only
    // the first row is bad: the second call reaches level 2 and asks for type 2, since the failed
    // call has already taken type 1.
    const std::vector<Case> cases = {
        {"no ordinary segment", [this] { Segments({{"Wow_a", 0, 0, 1, 0, 9, "Wow"}}); },
         "Difficult :2 doesn't exist.", NOT_FOUND},
        {"an empty curve", [this] { Curve(1, {}); }, "difficulty curve has no row", NOT_FOUND},
        {"a missing curve", [this] {
             // Experience row 9 has no curve table.
             Experience({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
             SetTries(9);
         },
         "difficulty curve has no row", NOT_FOUND},
        {"no type group", [this] { Groups({}); }, "No segment type", NOT_FOUND},
        {"only empty type groups", [this] { Groups({"x", ""}); }, "No segment type", NOT_FOUND},
        {"a first row of a level without a list",
         [this] { Curve(1, {{1, 10}, {2, 10}}); }, "Difficult :1 doesn't exist.", "L2_T2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DefaultTables();
        // One case raises the tries to 9, and DefaultTables does not touch them, so they are put
        // back by hand.
        SetTries(0);
        c.spoil();
        // Cleared after the damage and before the generator is built, so lines logged during its
        // set-up count as well.
        logLines.clear();
        auto generator = MakeGenerator();
        const std::vector<std::string> names = Take(*generator, 2);
        EXPECT_EQ(names[0], NOT_FOUND);
        EXPECT_THAT(names[1], HasSubstr(c.secondName));
        EXPECT_GE(Count(c.logged), 1);
        const int errors = Count(c.logged);
        // Damage that lasts may be logged again for a further section, but a single call must not
        // flood the log.
        Take(*generator, 1);
        EXPECT_LE(Count(c.logged) - errors, 1) << "one line a section at most";
    }
}

}  // namespace
}  // namespace gromble::test

namespace gromble::test {
namespace {

// The game's own tables and sections, laid by the scene's own generators (the opening, then the endless one) for
// a hero who walks the level as the spawners see him: each step moves the screen and him one unit on, and every
// section start he passes is written down with the speed offset and the cage decision it left.
class EndlessRunTest : public SectionTest {
protected:
    // What one section start left behind, taken in the same step in which the hero passed it,
    // before a later start can change it.
    struct Start {
        std::string name;
        float speed;
        bool cage;
        CameraState camera;
        bool teleporterLive;
    };

    void SetUp() override {
        SectionTest::SetUp();
        GrombleDatabase::ResetForTests();
        RunRecord::Instance().Reset();
    }
    void TearDown() override {
        RunRecord::Instance().Reset();
        GrombleDatabase::ResetForTests();
        SectionTest::TearDown();
    }

    // Plays one run and returns a Start for each section passed, up to sectionCount. The seed,
    // tries, spawner, generators and speed are set again on entry, so a test can call it
    // repeatedly and compare the results.
    std::vector<Start> Run(std::uint32_t seed, int tries, int sectionCount) {
        engine::Random::InitState(seed);
        const bool recording = Game::EnableRecord;
        Game::EnableRecord = true;
        RunRecord::Instance().Set(RecordElement::TRY_AGAIN_TIME, tries);
        Game::EnableRecord = recording;
        GameTestPeer::SetTutorialStep(*game, 15);
        spawner->Reset();
        sections->Init(game->GetSectionGeneratorNameList());

        Player hero;
        hero.Reset();
        hero.Init(engine::SceneObject::Create("Hero"), nullptr, {}, {}, {-1, 0}, 0, {1, 1}, 0, nullptr);
        GameTestPeer::SetPlayer(*game, &hero);
        PlayerSpeedController& speed = GameTestPeer::SpeedController(*game);
        // Clears the offset that the last section of an earlier run left behind.
        speed.Reset();
        std::vector<Start> starts;
        // The limit of 50 units a section is above the 35 that a section takes. A run that stalls
        // therefore ends with too few starts and fails the caller's size check instead of looping
        // for ever.
        for (float x = 0; static_cast<int>(starts.size()) < sectionCount && x < 50.0f * sectionCount; x += 1.0f) {
            SetScreen(x - 10.0f);
            sections->Run();
            // Taken after new sections were laid and before the spawner acts, so a smaller number
            // afterwards means that this step passed a start.
            const int waiting = ObjectSpawnerTestPeer::SectionsWaiting(*spawner);
            // Put back to normal at each step, so a surprised camera in the record comes from the
            // start just passed and not from an earlier one.
            game->SetGameCameraState(CameraState::Normal, 0.0f);
            hero.SetPosition({x, 0});
            spawner->Run();
            if (ObjectSpawnerTestPeer::SectionsWaiting(*spawner) < waiting) {
                speed.SetCurDist(x);
                const std::vector<std::string> live = Live();
                starts.push_back({spawner->GetCurrentSectionName(), speed.GetSpeed(), spawner->IsCageEnabled(),
                                  game->GetGameCamera()->GetState(),
                                  std::ranges::find(live, "Teleporter") != live.end()});
            }
        }
        // The hero is local to this call, and the game must not keep its address.
        GameTestPeer::SetPlayer(*game, nullptr);
        return starts;
    }

    static std::vector<std::string> Names(const std::vector<Start>& starts) {
        std::vector<std::string> names;
        for (const Start& start : starts) names.push_back(start.name);
        return names;
    }
};

TEST_F(EndlessRunTest, ASeededRunFollowsTheCurveOfItsTriesAndTheSameSeedLaysTheSameSections) {
    const auto* database = GrombleDatabase::Instance();
    // 0 tries use the first curve and 25 the third. The query below repeats the limits of 5 and 20
    // tries.
    for (const int tries : {0, 25}) {
        SCOPED_TRACE("tries " + std::to_string(tries));
        // Minutes of running: a hundred sections of 35 at the curve's speeds.
        const std::vector<Start> starts = Run(7, tries, 100);
        ASSERT_EQ(starts.size(), 100u);
        EXPECT_EQ(Names(std::vector<Start>(starts.begin(), starts.begin() + 3)),
                  (std::vector<std::string>{"Opening_01", "Opening_02", "Opening_03"}));

        // The curve as shipped, walked as the generator walks it: one row an ordinary section, the last one
        // repeating, a surprise and then the portal after each portal row.
        const std::vector<SegmentDifficultRow> curve = database->QueryDifficultyByTime(tries >= 20 ? 2 : tries >= 5 ? 1 : 0);
        ASSERT_FALSE(curve.empty());
        // Moves on only for ordinary sections, so it can fall behind i by two for each portal row.
        std::size_t row = 0;
        // Counts down from 2 after a portal row: 2 means the surprise is next, 1 the portal, and 0
        // an ordinary section.
        int specialsDue = 0;
        float lastSpeed = 0.0f;
        int surprises = 0, portals = 0;
        // The three opening sections come from another generator and follow no curve row.
        for (std::size_t i = 3; i < starts.size(); ++i) {
            const Start& start = starts[i];
            SCOPED_TRACE("section " + std::to_string(i) + " " + start.name);
            if (specialsDue > 0) {
                EXPECT_EQ(start.name.substr(0, 2), specialsDue == 2 ? "W_" : "P_");
                EXPECT_EQ(start.speed, lastSpeed) << "a special keeps the speed of the section before";
                if (specialsDue == 2) {
                    EXPECT_EQ(start.camera, CameraState::Suprise) << "the hero is surprised as he reaches it";
                    ++surprises;
                } else {
                    EXPECT_TRUE(start.teleporterLive) << "the portal stands in the view";
                    ++portals;
                }
                --specialsDue;
                // Leaves before the row is advanced, because a special uses none.
                continue;
            }
            // Held at the last row once the curve runs out, which is how the generator repeats it.
            const SegmentDifficultRow& step = curve[std::min(row, curve.size() - 1)];
            ++row;
            ASSERT_EQ(start.name.substr(0, 2), "S_");
            // The third character of an ordinary name is its level digit: S_2_Easy gives 2.
            EXPECT_EQ(start.name[2] - '0', step.Difficult) << "the section's level is the row's";
            EXPECT_EQ(start.speed, static_cast<float>(step.Speed - curve.front().Speed));
            EXPECT_EQ(start.cage, step.Cage == 1);
            if (start.name == "S_2_Easy") {
                EXPECT_LE(tries, 4) << "offered to a player still learning only";
            }
            if (start.name == "S_4_Hard") {
                EXPECT_GE(tries, 10) << "offered to a practised player only";
            }
            lastSpeed = start.speed;
            // Set after this section's own checks, because the specials come behind the portal
            // row's ordinary section.
            if (step.Portal == 1) specialsDue = 2;
        }
        // Without these two, a curve with no portal row would pass the loop with no special ever
        // checked.
        EXPECT_GE(surprises, 1);
        EXPECT_GE(portals, 1);
        // Runs again within the same test, so this also shows that nothing left over from the
        // first run changes the second.
        EXPECT_EQ(Names(Run(7, tries, 100)), Names(starts));
        EXPECT_NE(Names(Run(8, tries, 100)), Names(starts));
    }
}

}  // namespace
}  // namespace gromble::test
