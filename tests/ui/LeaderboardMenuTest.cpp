// The leaderboard screen on the real game scene over the stand-in's scripted boards: where the player's row
// lands, the gap row, the pins, short names, the tabs and their answers, and the Facebook log-in.

#include "ui/RunMenusFixture.h"

#include "engine/scene/Template.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/StandInControl.h"
#include "ui/LeaderBoardElement.h"
#include "ui/MenuLeaderboard.h"

namespace gromble::test {
namespace {

constexpr const char* BOARD = "UI/Menus/MenuLeaderboard/";
constexpr const char* ROWS = "UI/Menus/MenuLeaderboard/fullRankContainer/ContentContainer/playerContainer/rankContentContainer";

// A test loads a scripted board with Script, opens the screen with OpenBoard and then reads the
// rows by their place in the list. Assertions inside these helpers end only the helper, so a test
// asks HasFatalFailure after OpenBoard before it uses `menu`.
class LeaderboardMenuTest : public RunMenusTest {
protected:
    using Tab = MenuLeaderboard::Type;

    void SetUp() override {
        RunMenusTest::SetUp();
        // A failed assertion in the base set-up returns only from that function, and `game` may
        // not be usable then.
        if (HasFatalFailure()) return;
        GameTestPeer::SetPlayer(*game, nullptr);
        // The tabs refuse to change while offline, so the tests start only when the connection is
        // up.
        ASSERT_TRUE(FramesUntil([] { return SkerraWrapper::Instance().IsOnline(); }));
    }

    // A board of `others` players scoring 100000, 99990, ... and the player between two of them, at `rank`;
    // the scripted Facebook user's friends are the players ranked 2 and 5.
    static nlohmann::json Board(int others, int rank, bool loggedIn) {
        nlohmann::json entries = nlohmann::json::array();
        for (int i = 0; i < others; ++i) {
            // Entries 1 and 4 become facebook:200001 and facebook:200004, the same ids as in the
            // friends list below; the two places have to change together.
            const int id = 200000 + i;
            entries.push_back({{"name", "Runner " + std::to_string(i + 1)},
                               {"score", 100000 - 10 * i},
                               {"credential", (i == 1 || i == 4 ? "facebook:" : "standin:") + std::to_string(id)}});
        }
        // The player's score ends in 5 and the others' in 0, so there are no ties. Rank 3 gives
        // 99985, between the 99990 of the second entry and the 99980 of the third.
        nlohmann::json script = {
            {"leaderboard", {{"entries", entries}, {"player", {{"name", "Me Myself"}, {"score", 100005 - 10 * (rank - 1)}}}}},
            {"social", {{"1", {{"login", "success"}, {"userId", "100001"}, {"userName", "Sam Quickstep"},
                               {"accessToken", "token"}, {"friends", {"200001", "200004"}}}}}}};
        // Without this key the player starts logged out, but the log-in answers above are there
        // for a test that presses the button.
        if (loggedIn) script["loggedIn1"] = 1;
        return script;
    }
    void Script(const nlohmann::json& script) {
        ASSERT_TRUE(StandInControl::LoadScript(script));
        Frames(2);
    }
    // Pushed from the main menu's button and left to load its first tab.
    void OpenBoard() {
        // Whatever was open goes first, so the board is opened from a stack that holds only the
        // main menu.
        ui->PopAllMenu([this] { ui->PushMenu(Type::MENU_MAIN); });
        ASSERT_TRUE(FramesUntil([this] { return ui->GetTopMenuType() == Type::MENU_MAIN && !ui->IsInTransition(); }));
        ASSERT_TRUE(Press("UI/Menus/MenuMain/LeftMenu/ButtonLeaderboard"));
        Settle();
        // Taken anew at each opening; the cast gives null when some other menu has ended up on
        // top.
        menu = dynamic_cast<MenuLeaderboard*>(ui->GetTopMenu());
        ASSERT_NE(menu, nullptr);
        WaitForAnswers();
    }
    void WaitForAnswers() {
        // A loading count of zero alone is not enough, since the second request starts only after
        // the first answer.
        ASSERT_TRUE(FramesUntil([this] { return ui->GetLoadingCount() == 0; }, 300));
        Frames(6);  // an around-me answer follows the top list's
    }
    // The names of the rows from top to bottom, which tell the kind of each row. A missing list
    // looks the same as an empty one.
    static std::vector<std::string> RowKinds() {
        std::vector<std::string> kinds;
        engine::SceneObject* rows = engine::SceneObject::Find(ROWS);
        if (rows == nullptr) return kinds;
        for (std::size_t i = 0; i < rows->ChildCount(); ++i) kinds.push_back(rows->Child(i)->Name());
        return kinds;
    }
    static std::string RowText(std::size_t index, const char* part) {
        engine::SceneObject* rows = engine::SceneObject::Find(ROWS);
        if (rows == nullptr || index >= rows->ChildCount()) return "<none>";
        engine::SceneObject* found = rows->Child(index)->FindChild(part);
        auto* text = found != nullptr ? found->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "<none>";
    }
    // Counts the rows held by a pin panel whether or not the panel can be seen; Active answers the
    // other question.
    static std::size_t Pinned(const char* panel) {
        engine::SceneObject* object = engine::SceneObject::Find(std::string(BOARD) + "fullRankContainer/ContentContainer/" + panel);
        return object != nullptr ? object->ChildCount() : 0;
    }
    static bool Active(const std::string& part) {
        engine::SceneObject* object = engine::SceneObject::Find(BOARD + part);
        return object != nullptr && object->ActiveInHierarchy();
    }

    MenuLeaderboard* menu = nullptr;
};

TEST_F(LeaderboardMenuTest, ThePlayersRowLandsByRankWithAGapRowOnlyPastTheAroundMeWindow) {
    struct Case {
        int rank;
        std::size_t rows;       // list rows, the gap row included
        bool gap;
        std::size_t myRow;      // index of the player's row
        const char* myKind;
    };
    // The list holds the first 100 ranks and, for a player further down, the two ranks on either
    // side of him. At 103 that is 101 to 105, which joins on directly and gives 105 rows. At 104
    // it is 102 to 106, so rank 101 is missing and a gap row takes index 100. The player then
    // stands at index 103, and from there on the rank no longer changes the row count.
    const Case cases[] = {
        {1, 100, false, 0, "RankRowFirst"},    {50, 100, false, 49, "RankRowMe"},
        {103, 105, false, 102, "RankRowMe"},   {104, 106, true, 103, "RankRowMe"},
        {150, 106, true, 103, "RankRowMe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        Script(Board(170, c.rank, false));
        OpenBoard();
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<std::string> kinds = RowKinds();
        ASSERT_EQ(kinds.size(), c.rows);
        EXPECT_EQ(kinds[0], "RankRowFirst") << "rank 1 has the first-place row, the player's own too";
        // The size is tested first because the short lists have no index 100; for them the answer
        // is simply that there is no gap.
        EXPECT_EQ(kinds.size() > 100 && kinds[100] == "RankRowGap", c.gap);
        EXPECT_EQ(kinds[c.myRow], c.myKind);
        EXPECT_EQ(RowText(c.myRow, "m_UserName"), "Me M.");
        EXPECT_EQ(RowText(c.myRow, "m_UserRank"), std::to_string(c.rank));
        EXPECT_EQ(menu->UserRankRow(), engine::SceneObject::Find(ROWS)->Child(c.myRow)) << "the player's row is kept";
        // One row in each pin, also in the later cases, so opening the board again must not pile
        // up more.
        EXPECT_EQ(Pinned("topRankPanel"), 1u);
        EXPECT_EQ(Pinned("botRankPanel"), 1u);
        EXPECT_EQ(ui->GetLoadingCount(), 0);
        EXPECT_TRUE(Active("fullRankContainer/scrollBar")) << "the scroll bar comes back with the rows";
        EXPECT_TRUE(Active("loginContainer")) << "logged out: the invitation";
        // Closes the board so that the next case opens it anew and loads the newly scripted ranks.
        ui->PopAllMenu();
        Settle();
    }
}

TEST_F(LeaderboardMenuTest, NamesAreShortenedByWholeCharactersAndShownAsWritten) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // A name of several words becomes the first word and the initial of the last. The result may
    // have twelve characters: "Abcdefghijkl" just fits, and one more letter is cut to twelve and a
    // dot. Characters count, not bytes, so the accented and Cyrillic names are cut at the same
    // place. "Владимирович" fills the twelve by itself, which leaves no room for the initial.
    const Case cases[] = {
        {"Sam", "Sam"},
        {"Sam Quickstep", "Sam Q."},
        {"Anna Maria Lopez", "Anna L."},
        {"Sam   Quickstep", "Sam Q."},
        {"Sam ", "Sam"},
        {" ", " "},
        {"Abcdefghijkl", "Abcdefghijkl"},
        {"Abcdefghijklm", "Abcdefghijkl."},
        {"Ölümcülgezgin", "Ölümcülgezgi."},
        {"Владимирович Петров", "Владимирович."},
        {"李小龙", "李小龙"},
        {"Émile Ödön", "Émile Ö."},
        {"<b>Bold</b>", "<b>Bold</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeaderBoardElement::ShortName(c.name), c.shown);
    }

    // A real row: a rank and a distance as localised numbers, a score cut towards zero, and a name's tags shown
    // as the player typed them.
    engine::SceneObject* row = engine::Template::Instantiate("UI/LeaderBoard/RankRowCommon");
    ASSERT_NE(row, nullptr);
    auto* element = row->GetComponent<LeaderBoardElement>();
    ASSERT_NE(element, nullptr);
    SkerraWrapper::LeaderboardEntry entry;
    entry.rank = 1234;
    entry.score = 734.9;
    entry.display_name = "<color=red>Red</color>";
    element->Display(entry);
    auto text = [&](const char* part) { return row->FindChild(part)->GetComponent<engine::Text>(); };
    EXPECT_EQ(text("m_UserRank")->GetText(), "1,234");
    EXPECT_EQ(text("m_UserDistance")->GetText(), "734");
    EXPECT_FALSE(text("m_UserName")->supportRichText);
    // The tag is counted like any other text: "<color=red>" has eleven characters, so only the R
    // fits before the dot.
    EXPECT_EQ(text("m_UserName")->ShownText(), "<color=red>R.");
    // The test made this row itself, outside any menu, so it also has to remove it.
    row->Destroy();
}

TEST_F(LeaderboardMenuTest, TabsAskOnlyWhatTheyMayAndALateAnswerLeavesTheShownRows) {
    Script(Board(20, 8, false));
    OpenBoard();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(menu->CurrentTab(), Tab::GLOBAL);
    // Twenty others and the player, with no cut and no gap at this length.
    EXPECT_EQ(RowKinds().size(), 21u);

    // Logged out, the friends tab asks nothing and invites to log in.
    StandInControl::ClearJournal();
    harness.Events().Clear();
    menu->OnFriendsButtonClick();
    Frames(4);
    EXPECT_EQ(menu->CurrentTab(), Tab::FRIENDS);
    EXPECT_TRUE(RowKinds().empty());
    EXPECT_TRUE(Active("loginContainer"));
    // The journal was cleared just before the press, so an entry here could only come from the
    // friends tab.
    EXPECT_TRUE(StandInControl::Calls("OLCB_GetLeaderboard").empty());
    EXPECT_EQ(CountOf(Sounds(), "click"), 1);

    // The tab already shown: nothing, not even the click.
    harness.Events().Clear();
    menu->OnFriendsButtonClick();
    Frames(2);
    EXPECT_EQ(CountOf(Sounds(), "click"), 0);

    // Offline: the message, and the rows stay as they are.
    menu->OnGlobalButtonClick();
    WaitForAnswers();
    // Counted while still online, to compare with the list after the refused change.
    const std::size_t shown = RowKinds().size();
    SkerraWrapper::Instance().SetOnlineForTests(false);
    menu->OnFriendsButtonClick();
    Frames(2);
    Settle();
    // The refused press must leave the tab itself unchanged, not only the rows; otherwise the next
    // press on friends would count as the tab already shown.
    EXPECT_EQ(menu->CurrentTab(), Tab::GLOBAL);
    EXPECT_EQ(RowKinds().size(), shown);
    EXPECT_EQ(ui->GetTopMenuType(), Type::POPUP);
    SkerraWrapper::Instance().SetOnlineForTests(true);
    // Closes the message, which would otherwise still lie over the board in the next part.
    BackKey();

    // Logged in: the global tab's answer comes after the player moved to friends; the friends' rows stay.
    Script(Board(20, 8, true));
    // No frame runs between this and the friends press, so the global request is still open when
    // the tab changes.
    menu->ChangeTab(Tab::GLOBAL);
    menu->OnFriendsButtonClick();
    WaitForAnswers();
    EXPECT_EQ(menu->CurrentTab(), Tab::FRIENDS);
    // If the late answer were drawn, the list would have the 21 rows of the global board.
    EXPECT_EQ(RowKinds().size(), 3u) << "two friends and the player";
    EXPECT_FALSE(Active("loginContainer"));
    // The unwanted answer still has to give back its share of the loading count, or the loading
    // state would stay up.
    EXPECT_EQ(ui->GetLoadingCount(), 0);
}

TEST_F(LeaderboardMenuTest, TheBottomPinShowsWhileThePlayersRowIsBelowTheViewAndGoesWhenItScrollsIn) {
    // Rank 150 puts the player at index 103 of 106 rows: far below the view when the list is at
    // its top, and in view when it is at its end.
    Script(Board(170, 150, true));
    OpenBoard();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(menu->UserRankRow(), nullptr);
    EXPECT_TRUE(Active("fullRankContainer/ContentContainer/botRankPanel")) << "ranked past twelve, logged in";
    auto* scroll = engine::SceneObject::Find(std::string(BOARD) + "fullRankContainer/ContentContainer")
                       ->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0.0f);  // the bottom of the list: the player's row in view
    Frames(2);
    EXPECT_FALSE(Active("fullRankContainer/ContentContainer/botRankPanel"));
    // The player's row is not above the view in either position, so the top pin stays hidden in
    // both.
    EXPECT_FALSE(Active("fullRankContainer/ContentContainer/topRankPanel"));
    scroll->SetVerticalNormalizedPosition(1.0f);  // back to the top: the row far below
    Frames(2);
    EXPECT_TRUE(Active("fullRankContainer/ContentContainer/botRankPanel"));
    EXPECT_FALSE(Active("fullRankContainer/ContentContainer/topRankPanel"));
}

TEST_F(LeaderboardMenuTest, LogInFromTheBoardReloadsTheTabAndOneThatNeverAnswersEndsByTheLoadingLimit) {
    Script(Board(20, 8, false));
    OpenBoard();
    ASSERT_FALSE(HasFatalFailure());
    // The script leaves the player logged out but answers this log-in with success.
    ASSERT_TRUE(Press(std::string(BOARD) + "loginContainer/ButtonFacebook"));
    WaitForAnswers();
    EXPECT_TRUE(SkerraWrapper::Instance().IsFacebookLoggedIn());
    EXPECT_FALSE(Active("loginContainer"));
    EXPECT_EQ(RowKinds().size(), 21u) << "the global tab loaded again";
    EXPECT_EQ(ui->GetLoadingCount(), 0);

    // Log out through the options, then a log-in whose answer never comes.
    SkerraWrapper::Instance().ConnectFacebook(false);
    Frames(6);
    // The board has to close here, so that OpenBoard opens it again under the script without an
    // answer.
    ui->PopAllMenu();
    Settle();
    nlohmann::json silent = Board(20, 8, false);
    // Only the log-in stays silent; the board itself still loads, so the one loading counted below
    // belongs to the log-in.
    silent["social"]["1"]["login"] = "none";
    Script(silent);
    OpenBoard();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Press(std::string(BOARD) + "loginContainer/ButtonFacebook"));
    Frames(10);
    EXPECT_EQ(ui->GetLoadingCount(), 1);
    // No answer will come, so the count can reach zero only when the menu's own limit runs out,
    // hence the generous number of frames.
    ASSERT_TRUE(FramesUntil([this] { return ui->GetLoadingCount() == 0; }, 3000)) << "the loading limit ends it";
    // The menu goes; a late answer then calls nobody.
    BackKey();
    EXPECT_NE(ui->GetTopMenuType(), Type::MENU_LEADERBOARD);
}

}  // namespace
}  // namespace gromble::test
