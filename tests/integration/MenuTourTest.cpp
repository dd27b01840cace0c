// The screens the main menu opens, reached as a player reaches them: the built game runs headless with a script
// of presses under "UI/...", and again in process, online over the stand-in, to log in as its scripted user from
// the options and see the leaderboard's friends.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/scene/SceneObject.h"
#include "online/framework/SkerraWrapper.h"
#include "support/GameProcess.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/LoopbackServer.h"
#include "support/StandInControl.h"
#include "support/TempFolder.h"
#include "support/UIDriver.h"
#include "ui/MenuLeaderboard.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

namespace fs = std::filesystem;

TEST(MenuTourTest, AScriptVisitsTheOptionsTheAchievementsAndTheLeaderboardFromTheMainMenu) {
    if (!fs::exists(GamePath())) GTEST_SKIP() << "gromble not built";
    TempFolder folder;
    const fs::path save = folder.path / "save";
    fs::create_directories(save);
    // The directories come first because an ofstream does not create them. The stream is a
    // temporary, so the file is flushed and closed at the end of this statement, before the game
    // process starts and reads the folder.
    std::ofstream(save / "gromble.sav") << "SaveVersion=38;watchedIntro=0";
    // The script is read from the source tree, not written here as a temporary file, so the paths
    // it presses and the log lines expected below have to change together.
    const GameRun run = RunGame({"--headless", "--log", "--save-dir", save.string(), "--script",
                                 (fs::path(GROMBLE_SOURCE_DIR) / "data/Scripts/MenuTour.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The two pops are separate steps: the first follows the options' home button, the second the
    // close button of the achievements.
    EXPECT_NE(InOrder(run.output, {"[UIManager] Push menu MenuMain",
                                   "[UI] Press \"UI/Menus/MenuMain/LeftMenu/ButtonOptions\"",
                                   "[UIManager] Push menu MenuSoundOption",
                                   "[UI] Press \"UI/Menus/MenuSoundOption/MenuOptions/ButtonCredits\"",
                                   "[UI] Press \"UI/Menus/MenuSoundOption/m_BackButton\"",
                                   "[UI] Press \"UI/Menus/MenuSoundOption/ButtonHome\"",
                                   "[UIManager] Pop menu",
                                   "[UIManager] Push menu MenuArchivement",
                                   "[UI] Press \"UI/Menus/MenuArchivement/Tabs/ButtonMissions\"",
                                   "[UI] Press \"UI/Menus/MenuArchivement/ButtonClose\"",
                                   "[UIManager] Pop menu"}),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Unknown component type"), std::string::npos) << run.output;
}

// The connectivity check is a real request to the loopback server: frames run until its answer has come.
bool RunUntil(HeadlessHarness& harness, const std::function<bool()>& done, int seconds = 20) {
    // The limit is real time, not a frame count, because the awaited answer arrives at its own
    // pace however fast headless frames run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        harness.RunFrames(1);
        // The pause gives the server's side time to answer; without it the loop would spin through
        // frames at full speed.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The condition is evaluated again here, so one met during the last frame before the deadline
    // still counts. It also means that a condition which ended the loop runs once more and must
    // still hold then.
    return done();
}

TEST(MenuTourTest, OnlineThePlayerLogsInFromTheOptionsAndTheLeaderboardShowsTheScriptedFriends) {
    TempFolder folder;
    std::ofstream(folder.path / "gromble.sav") << "SaveVersion=38;watchedIntro=0";  // the intro story seen
    // Locals are destroyed in reverse order, so the session and the harness go before the server
    // and the folder they use.
    LoopbackServer server;
    HeadlessHarness harness;
    harness.SeedPrefs({{"isShowedConsent", 1}});
    GameSession session(harness, folder.path);
    // The address is replaced before the boot, so that the game's connectivity check goes to the
    // loopback server.
    StandInControl::UseReachabilityUrl(harness.Resources(), server.Url());
    ASSERT_NE(session.StartFromBoot(), nullptr);
    ASSERT_TRUE(RunUntil(harness, [] { return SkerraWrapper::Instance().IsOnline(); }));
    // Stays null until a manager exists. The lambdas below capture it by reference and use it
    // unchecked, which holds because the wait that follows must succeed first.
    UIManager* ui = nullptr;
    ASSERT_TRUE(RunUntil(harness, [&] {
        ui = UIManager::Instance();
        return ui != nullptr && ui->GetTopMenuType() == MenuScene::MenuType::MENU_MAIN && !ui->IsInTransition();
    }));
    const auto settled = [&] { return !ui->IsInTransition() && ui->GetLoadingCount() == 0; };

    // The options: log in as the stand-in's scripted user.
    // The splash screen goes a moment after the menu is up.
    bool pressed = false;
    // A press can fail while the splash screen is still up, so it is tried each frame. Once one
    // lands, the flag short-circuits the rest: the extra evaluation at the end of RunUntil neither
    // presses again nor turns the result false.
    ASSERT_TRUE(RunUntil(harness, [&] {
        pressed = pressed || static_cast<bool>(PressUI(harness, "UI/Menus/MenuMain/LeftMenu/ButtonOptions"));
        return pressed;
    }));
    ASSERT_TRUE(RunUntil(harness, [&] { return ui->GetTopMenuType() == MenuScene::MenuType::MENU_OPTIONS && settled(); }));
    // Read before logging in, so the later check needs only a changed label and no fixed wording.
    const std::string login = ShownText("UI/Menus/MenuSoundOption/MenuOptions/m_fbButton/fbStatus");
    ASSERT_TRUE(PressUI(harness, "UI/Menus/MenuSoundOption/MenuOptions/m_fbButton"));
    ASSERT_TRUE(RunUntil(harness, [&] { return SkerraWrapper::Instance().IsFacebookLoggedIn() && settled(); }));
    harness.RunFrames(10);
    EXPECT_EQ(SkerraWrapper::Instance().GetFacebookUserID(), "100001");
    EXPECT_NE(ShownText("UI/Menus/MenuSoundOption/MenuOptions/m_fbButton/fbStatus"), login) << "now it logs out";
    ASSERT_TRUE(PressUI(harness, "UI/Menus/MenuSoundOption/ButtonHome"));
    ASSERT_TRUE(RunUntil(harness, [&] { return ui->GetTopMenuType() == MenuScene::MenuType::MENU_MAIN && settled(); }));

    // The leaderboard: the whole board, then the user's three scripted friends with the player.
    ASSERT_TRUE(PressUI(harness, "UI/Menus/MenuMain/LeftMenu/ButtonLeaderboard"));
    ASSERT_TRUE(RunUntil(harness, [&] { return ui->GetTopMenuType() == MenuScene::MenuType::MENU_LEADERBOARD && settled(); }));
    // The list is looked up on every call, so no pointer is kept across frames; a list not found
    // counts as 0 rows.
    const auto rows = [] {
        engine::SceneObject* list = engine::SceneObject::Find(
            "UI/Menus/MenuLeaderboard/fullRankContainer/ContentContainer/playerContainer/rankContentContainer");
        return list != nullptr ? list->ChildCount() : 0;
    };
    ASSERT_TRUE(RunUntil(harness, [&] { return rows() > 0 && settled(); }));
    EXPECT_EQ(rows(), 7u) << "six names of the shipped board and the player";
    ASSERT_TRUE(PressUI(harness, "UI/Menus/MenuLeaderboard/Tabs/friendButton"));
    // Four rows are the three friends plus the player, so the 7 rows left from the whole board
    // cannot end this wait early. The cast gives null if another menu is on top.
    ASSERT_TRUE(RunUntil(harness, [&] {
        auto* board = dynamic_cast<MenuLeaderboard*>(ui->GetTopMenu());
        return board != nullptr && board->CurrentTab() == MenuLeaderboard::Type::FRIENDS && rows() == 4u && settled();
    })) << rows() << " rows";
    EXPECT_EQ(ShownText("UI/Menus/MenuLeaderboard/fullRankContainer/ContentContainer/playerContainer/"
                        "rankContentContainer/RankRowFirst/m_UserName"),
              "Juno B.");
}

}  // namespace
}  // namespace gromble::test
