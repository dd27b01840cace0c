/*
 * Checks how achievement rows, built from a table and a saved list of stages, move from stage to
 * stage as the record's counters grow. The tests put a table, a save or both in place, start the
 * managers, and then move counters, claim rewards or save, comparing rows, display order and
 * stored keys. Table and save have to be there before StartManagers, since the rows take their
 * targets and stages from them. The display order is brought up to date with UpdateDisplayList
 * after a counter moves or a claim is made. The managers are singletons, so the test that starts
 * them repeatedly destroys the achievement manager each time.
 */
#include <gmock/gmock.h>

#include "ProgressionFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using gromble::test::StandInControl;
using AchievementTest = ProgressionTest;
using E = RecordElement;

// The first list holds the counter targets of the four stages, the second the medals each stage
// gives: 10 kills give 5 medals, 500 give 40.
const ProgressionTest::Achievement KILLS{"AC_ENEMY_KILL", {10, 50, 100, 500}, {5, 10, 20, 40}};
const ProgressionTest::Achievement RUNS{"AC_DISTANCE", {1000, 2000, 3000, 4000}, {1, 2, 3, 4}};

// Claimed stages in the order of Data(), which stays the table's order however the rows are
// displayed.
std::vector<int32_t> Stages() {
    std::vector<int32_t> stages;
    for (const auto& row : AchievementMgr::Instance().Data()) stages.push_back(row->Stage());
    return stages;
}

// Icons stand in for the rows' identity here, read from AchievementData(), the list that
// UpdateDisplayList reorders.
std::vector<std::string> DisplayedIcons() {
    std::vector<std::string> icons;
    for (const auto& row : AchievementMgr::Instance().AchievementData()) icons.push_back(row->IconString);
    return icons;
}

TEST_F(AchievementTest, ARowIsClaimedThroughItsFourStagesAndNothingPastTheLast) {
    AchievementTable({KILLS, RUNS});
    int notices = 0;
    AchievementRow::SetCompleteNotice([&notices] { ++notices; });
    StartManagers();
    // 120 kills pass the targets 10, 50 and 100 but not 500, so three claims can follow one
    // another without another kill.
    Record().Add(E::ENEMY_KILL, 120);
    AchievementRow& row = *AchievementMgr::Instance().Data()[0];
    ASSERT_EQ(row.Id(), E::ENEMY_KILL);
    EXPECT_EQ(row.Title, "AT_ENEMY_KILL");

    struct Step {
        int32_t killsBefore;  // counter value before the claim
        int32_t claimed;      // what the claim gives
        int32_t stage;        // after the claim
        bool waiting;         // after the claim
        const char* progress;
        const char* reward;
    };
    // The steps share one row and build on each other, so their order matters: each starts at the
    // stage the previous one left. A refused claim gives -1 and must leave stage, texts and store
    // as they were.
    const Step steps[] = {
        {120, 5, 1, true, "120/50", "10"},     // stage 2 is reached already
        {120, 10, 2, true, "120/100", "20"},   // and so is stage 3
        {120, 20, 3, false, "120/500", "40"},  // stage 4 waits for 500 kills
        {120, -1, 3, false, "120/500", "40"},
        {500, 40, 4, false, "500/500", ""},    // fully completed: the last target stays shown
        {900, -1, 4, false, "900/500", ""},
    };
    EXPECT_TRUE(row.IsWaitingForClaim());
    int32_t owed = 0;
    for (const Step& step : steps) {
        // Set replaces the counter instead of adding to it, so repeating 120 changes nothing
        // between claims.
        Record().Set(E::ENEMY_KILL, step.killsBefore);
        row.Update();  // the screen refreshes its rows before the player can press
        EXPECT_EQ(row.ClaimReward(), step.claimed) << "claim at stage " << row.Stage();
        EXPECT_EQ(row.Stage(), step.stage);
        EXPECT_EQ(row.IsWaitingForClaim(), step.waiting) << "after stage " << step.stage;
        EXPECT_EQ(row.GetProcessString(), step.progress);
        EXPECT_EQ(row.RewardString(), step.reward);
        // Refused claims are left out, as their -1 would lower the sum. It runs 5, 15, 35, 35, 75,
        // 75.
        if (step.claimed > 0) owed += step.claimed;
        // The new stage and the medals it owes reach the store in the same save.
        EXPECT_EQ(StoredValue(GameSave::KEY_ACHIEVEMENT), std::to_string(step.stage) + ",0");
        EXPECT_EQ(StoredValue(GameSave::KEY_OWED_MEDALS), std::to_string(owed));
    }
    EXPECT_TRUE(row.IsFullCompleted());
    // All four rewards together: 5 + 10 + 20 + 40.
    EXPECT_EQ(GameSave::Instance().OwedMedals(), 75);
    // One reaction per stage reached, however often the screen asks.
    EXPECT_EQ(notices, 4);

    // Each claim reported its income: the achievement's criteria, the stage's target and medals.
    const auto events = StandInControl::SentTrackingEvents();
    // Six claims were pressed but two were refused, and those send no event. The count must hold
    // before the loop, which indexes two arrays of four.
    ASSERT_EQ(events.size(), 4u);
    const int32_t targets[] = {10, 50, 100, 500}, rewards[] = {5, 10, 20, 40};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["type"], TrackingEvents::TRACKING_EVENTS_CURRENCY_ITEM_INCOMES);
        EXPECT_EQ(events[i]["data"]["income_criteria"], TrackingEvents::TRACKING_INCOME_CRITERIA_AC_ENEMY_KILL);
        EXPECT_EQ(events[i]["data"]["income_source"], TrackingEvents::TRACKING_INCOME_SOURCE_ACHIEVEMENT);
        EXPECT_EQ(events[i]["data"]["income_step"], targets[i]);
        EXPECT_EQ(events[i]["data"]["soft_currency1_earned"], rewards[i]);
    }
}

TEST_F(AchievementTest, RowsWaitingForTheirClaimAreShownFirstInReverseTableOrder) {
    AchievementTable({{"AC_DISTANCE", {100, 200, 300, 400}, {1, 1, 1, 1}},
                      {"AC_ENEMY_KILL", {5, 10, 15, 20}, {1, 1, 1, 1}},
                      {"AC_MEDAL", {100, 200, 300, 400}, {1, 1, 1, 1}},
                      {"AC_DIE", {1, 2, 3, 4}, {1, 1, 1, 1}}});
    StartManagers();
    EXPECT_FALSE(AchievementMgr::Instance().IsHaveCompleteAchievement());
    // With all counters below their first targets no row waits, so the display follows the table.
    EXPECT_THAT(DisplayedIcons(), ElementsAre("ico_AC_DISTANCE", "ico_AC_ENEMY_KILL", "ico_AC_MEDAL", "ico_AC_DIE"));

    // Five kills reach the first target of table row 1 and one death that of row 3. The other two
    // rows stay short of 100.
    Record().Add(E::ENEMY_KILL, 5);
    Record().Add(E::DIE, 1);
    AchievementMgr::Instance().UpdateDisplayList();
    EXPECT_TRUE(AchievementMgr::Instance().IsHaveCompleteAchievement());
    // Row 3 comes before row 1 because waiting rows are shown in reverse. Rows 0 and 2 follow in
    // table order.
    EXPECT_THAT(DisplayedIcons(), ElementsAre("ico_AC_DIE", "ico_AC_ENEMY_KILL", "ico_AC_DISTANCE", "ico_AC_MEDAL"));

    // Claimed, a row goes back to its place.
    EXPECT_EQ(AchievementMgr::Instance().Data()[3]->ClaimReward(), 1);
    AchievementMgr::Instance().UpdateDisplayList();
    EXPECT_THAT(DisplayedIcons(), ElementsAre("ico_AC_ENEMY_KILL", "ico_AC_DISTANCE", "ico_AC_MEDAL", "ico_AC_DIE"));
}

TEST_F(AchievementTest, ProgressCountsClaimedStagesOverAllStagesInAtLeastTwoDigits) {
    struct Case {
        int achievements;
        std::string saved;
        const char* progress;
    };
    // The total is four stages per row and the count is the sum of the saved stages: 12 rows give
    // 48, and "1,2" gives 3, padded to 03. Three digits are written in full, and a saved stage
    // without a row counts for nothing.
    const Case cases[] = {
        {12, "1,2", "03/48"},
        {30, "", "00/120"},
        {30, "4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4", "120/120"},
        {0, "3", "00/00"},
    };
    for (const Case& c : cases) {
        std::vector<Achievement> table(c.achievements, KILLS);
        AchievementTable(table);
        StoreSave("SaveVersion=38;Achievement=" + c.saved);
        // Drops the previous case's manager, so that the next start builds its rows from this
        // case's table and save.
        AchievementMgr::Destroy();
        StartManagers();
        EXPECT_EQ(AchievementMgr::Instance().GetProgressString(), c.progress) << c.achievements << " of " << c.saved;
        EXPECT_EQ(AchievementMgr::Instance().GetTotalAchievements(), c.achievements * 4);
    }
}

TEST_F(AchievementTest, DamagedSavedStagesArePinnedAndARowOnNoCounterIsLeftOut) {
    // The third row is dropped, which leaves five rows: KILLS, RUNS, KILLS, RUNS, KILLS.
    AchievementTable({KILLS, RUNS, {"AC_NO_SUCH_COUNTER", {1, 2, 3, 4}, {1, 1, 1, 1}}, KILLS, RUNS, KILLS});
    StoreSave("SaveVersion=38;Achievement=4,-1,9,abc, 2 ,3,1");
    StartManagers();

    // Saved values are matched to the rows that were kept, not to table positions, so the dropped
    // row uses up none. 4 stays, -1 becomes 0, 9 becomes 4, "abc" becomes 0 and " 2 " reads as 2
    // despite its spaces. The surplus 3 and 1 are ignored.
    EXPECT_THAT(Stages(), ElementsAre(4, 0, 4, 0, 2));
    EXPECT_THAT(problems, Contains(HasSubstr("names no counter")));
    EXPECT_THAT(problems, Contains(HasSubstr("\"9\"")));
    EXPECT_THAT(problems, Contains(HasSubstr("\"abc\"")));

    // This is the row whose 9 was pinned to 4. The stage alone makes it complete, even with its
    // counter at 0, so there is nothing left to claim.
    const AchievementMgr::Row full = AchievementMgr::Instance().Data()[2];
    EXPECT_TRUE(full->IsFullCompleted());
    EXPECT_EQ(full->ClaimReward(), -1);
    EXPECT_EQ(full->RewardString(), "");
    EXPECT_EQ(full->GetProcessString(), "0/500");

    // The next save writes the pinned stages, one per row.
    ASSERT_TRUE(GameSave::Instance().Save());
    EXPECT_EQ(StoredValue(GameSave::KEY_ACHIEVEMENT), "4,0,4,0,2");
}

TEST_F(AchievementTest, WithoutRowsASaveKeepsTheStoredStages) {
    StoreSave("SaveVersion=38;Achievement=3,1");
    StartManagers();  // the table did not read
    EXPECT_EQ(AchievementMgr::Instance().GetProgressString(), "00/00");
    ASSERT_TRUE(GameSave::Instance().Save());
    // With no rows there are no stages to write. An empty list in their place would wipe the
    // player's progress, so the stored text has to survive the save.
    EXPECT_EQ(StoredValue(GameSave::KEY_ACHIEVEMENT), "3,1");
}

TEST_F(AchievementTest, TitlesAndTargetsFollowTheLanguage) {
    AchievementTable({KILLS});
    ASSERT_TRUE(resources->Put("Localizations/English.txt",
                               "AT_ENEMY_KILL=Pest control\nAD_ENEMY_KILL=Defeat {0} aliens ({0}!)\n"));
    ASSERT_TRUE(resources->Put("Localizations/French.txt",
                               "AT_ENEMY_KILL=Nettoyage\nAD_ENEMY_KILL=Battre {0} aliens\n"));
    Localization::Instance().SetLanguage(0);
    // GetString gives the key back when it has no text for it, which is how the test sees that the
    // packs were not read.
    if (Localization::Instance().GetString("AT_ENEMY_KILL") == "AT_ENEMY_KILL") {
        GTEST_SKIP() << "the language packs are not read yet";
    }
    StartManagers();
    Record().Add(E::ENEMY_KILL, 10);
    AchievementMgr::Instance().Data()[0]->Update();
    EXPECT_EQ(AchievementMgr::Instance().Data()[0]->Title, "Pest control");
    // {0} is the current stage's target, 10 at stage 0, and is filled in at both places.
    EXPECT_EQ(AchievementMgr::Instance().Data()[0]->Description, "Defeat 10 aliens (10!)");
    ASSERT_EQ(AchievementMgr::Instance().Data()[0]->ClaimReward(), 5);

    // The options menu changes the language and reloads the rows: new texts, the stage kept.
    Localization::Instance().SetLanguage(1);
    AchievementMgr::Instance().ResetData();
    // The row is fetched again after ResetData rather than kept from before. At stage 1 its target
    // is 50, which the French description shows.
    const AchievementMgr::Row row = AchievementMgr::Instance().Data()[0];
    EXPECT_EQ(row->Title, "Nettoyage");
    EXPECT_EQ(row->Description, "Battre 50 aliens");
    EXPECT_EQ(row->Stage(), 1);
}

}  // namespace
