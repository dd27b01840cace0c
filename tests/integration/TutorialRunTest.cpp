// A first launch taught: the main tutorial runs on a fresh save while the menu shows, a player answers each lesson
// with the gesture it asks for, and the finished tutorial is stored.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "actors/Player.h"
#include "core/Game.h"
#include "engine/platform/Prefs.h"
#include "generation/TutorialCommands.h"
#include "generation/TutorialManager.h"
#include "progression/GameSave.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/UIDriver.h"
#include "ui/TutorialPopup.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

// The gesture a lesson waits for, when the script's current command waits for one.
const UserAction_WaitCondition* AwaitedGesture(const TutorialManager& manager) {
    // A failed cast gives null, so any command other than a wait ends up as "no gesture" on the
    // next line.
    const auto* wait = dynamic_cast<const WaitCommand*>(manager.GetCommand(static_cast<std::size_t>(manager.GetCurrentCommand())));
    // A wait for something other than a gesture also gives null. The returned pointer still
    // belongs to the command, so the caller looks it up afresh each frame and does not keep it.
    return wait != nullptr ? dynamic_cast<const UserAction_WaitCondition*>(wait->condition.get()) : nullptr;
}

TEST(TutorialRunTest, AFreshSaveIsTaughtEachMoveByItsGestureAndTheLessonIsStoredAsDone) {
    HeadlessHarness harness(5);
    GameSession session(harness);
    // Stored before Start, so that the game already finds the consent preference when it comes up.
    // The test never answers a consent menu.
    harness.SeedPrefs({{"isShowedConsent", 1}});
    Game* game = session.Start();
    ASSERT_NE(game, nullptr);
    UIManager* ui = UIManager::Instance();
    // Being on top is not enough: the menu must also have finished its transition before the
    // checks and the press on its play button.
    ASSERT_TRUE(harness.RunUntil(
        [&] { return ui->GetTopMenuType() == MenuScene::MenuType::MENU_MAIN && !ui->IsInTransition(); }, 600));
    TutorialManager* manager = TutorialManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->IsRunning()) << "the lesson starts while the menu shows";
    EXPECT_EQ(game->GetCurrentSequenceType(), Game::SequenceType::TUTORIAL_MAIN);
    EXPECT_EQ(manager->GetUIElement(), nullptr) << "no lesson over the menu";
    // 7 is binary 111, so three bits are set here; the mask is back to 0 once the lesson is
    // finished.
    EXPECT_EQ(GameTestPeer::KeyMask(*game), 7) << "no gesture counts before the lesson asks for it";
    EXPECT_FALSE(Game::EnableRecord);

    ASSERT_TRUE(PressUI(harness, "UI/Menus/MenuMain/ButtonPlay"));
    std::set<std::string> answered;
    std::set<std::string> popups;
    int deaths = 0;
    bool wasAlive = true;
    // At most 10800 frames, three minutes at 60 a second, so a lesson that gets stuck fails the
    // test instead of hanging it.
    for (int frame = 0; frame < 60 * 180 && manager->IsRunning(); ++frame) {
        // The same command can stay current for many frames. Waiting until no gesture is playing
        // keeps a new one from being started on top of the last.
        if (const UserAction_WaitCondition* gesture = AwaitedGesture(*manager); gesture != nullptr && !harness.GesturesPlaying()) {
            answered.insert(gesture->_value);
            if (gesture->_value == "jump") harness.Tap();
            if (gesture->_value == "swipedown") harness.Swipe(engine::TouchSynthesizer::Direction::DOWN);
            if (gesture->_value == "dash") harness.Swipe(engine::TouchSynthesizer::Direction::RIGHT);
        }
        harness.RunFrames(1);
        // Popups come and go during the lesson, so their names are gathered every frame; after the
        // loop they could no longer be seen.
        if (TutorialPopup* popup = manager->GetUIElement()) popups.insert(popup->Owner().Name());
        const Player* hero = game->GetPlayer();
        const bool alive = hero != nullptr && hero->IsAlive();
        // Only the change from alive to dead counts: alive, dead, dead is one death, not two.
        if (wasAlive && !alive && hero != nullptr) ++deaths;
        // A missing hero is treated as alive, so his absence is no death and the next hero starts
        // with a clean state.
        wasAlive = alive || hero == nullptr;
    }
    // The loop also ends at its frame limit, and this tells the two endings apart.
    EXPECT_FALSE(manager->IsRunning()) << "stuck at command " << manager->GetCurrentCommand();
    EXPECT_EQ(answered, (std::set<std::string>{"dash", "jump", "swipedown"}));
    EXPECT_TRUE(popups.count("TutorialMainPopup"));
    EXPECT_TRUE(popups.count("TutorialTextPopup"));
    EXPECT_EQ(deaths, 0) << "nothing in the lesson hurts a hero who does as he is told";

    // The sequence stores the finished lesson and counts the run from now on.
    ASSERT_TRUE(harness.RunUntil([&] { return game->FinishBasicTutorial(); }, 120));
    // Only the lowest bit is tested, so a stored 1 or 15 passes and a 2 does not.
    EXPECT_EQ(engine::Prefs::GetInt(GameSave::PREF_COMPLETED_STEP_TUTORIAL, 0) & 1, 1);
    EXPECT_TRUE(Game::EnableRecord);
    EXPECT_EQ(GameTestPeer::KeyMask(*game), 0);
    EXPECT_FLOAT_EQ(Game::GetDesiredTimeScale(), 1.0f);
}

}  // namespace
}  // namespace gromble::test
