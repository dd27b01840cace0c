// The menus around a run on the real game scene: pause, the resume countdown, the revive offer and the result.

#include "ui/RunMenusFixture.h"

#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/RunRecord.h"
#include "ui/DigitCountdown.h"
#include "ui/MenuRevive.h"

namespace gromble::test {
namespace {

constexpr const char* RESUME_DIGITS = "UI/Menus/ResumeScreen/m_CountdownPanel";

TEST_F(RunMenusTest, PauseResumesThroughTheCountdownAndQuitEndsTheRunIntoTheMainMenu) {
    RunRecord::Instance().Set(RecordElement::DISTANCE_BEST, 100);
    // The distance of 240.7 is shown as 240: the fraction is dropped, not rounded up.
    GameTestPeer::SetDistances(*game, 240.7f);
    BackKey();
    ASSERT_EQ(ui->GetTopMenuType(), Type::MENU_PAUSE);
    EXPECT_EQ(Game::GetPauseCount(), 1);
    // The run in play already beats the stored best, which only the result raises.
    EXPECT_EQ(ShownText("UI/Menus/MenuPause/BestScore"), "Best: 240 m");
    EXPECT_EQ(RunRecord::Instance().Get(RecordElement::DISTANCE_BEST), 100);

    ASSERT_TRUE(Press("UI/Menus/MenuPause/ButtonResume"));
    Settle();
    ASSERT_EQ(ui->GetTopMenuType(), Type::MENU_RESUME);
    EXPECT_EQ(Game::GetPauseCount(), 1) << "the game waits for the countdown";
    // The back key is ignored meanwhile.
    harness.Back();
    // A single frame instead of BackKey, which would also wait for transitions and let more of the
    // countdown pass.
    Frames(1);
    EXPECT_EQ(ui->GetTopMenuType(), Type::MENU_RESUME);
    ASSERT_TRUE(FramesUntil([this] { return !ui->IsMenuOnScreen(); }));
    Settle();
    EXPECT_EQ(Game::GetPauseCount(), 0);
    EXPECT_EQ(CountOf(Sounds(), "countdown"), 1) << "later ticks replay the first tick's source";

    // Quit asks first; no keeps the pause menu, yes ends the run.
    BackKey();
    ASSERT_TRUE(Press("UI/Menus/MenuPause/ButtonQuit"));
    Settle();
    ASSERT_EQ(ui->GetTopPopupType(), PopupScene::PopupType::POPUP_QUESTION);
    ASSERT_TRUE(Press("UI/Menus/PopupQuestion/ButtonClose"));
    Settle();
    EXPECT_EQ(ui->GetTopMenuType(), Type::MENU_PAUSE);
    EXPECT_EQ(Game::GetPauseCount(), 1);
    ASSERT_TRUE(Press("UI/Menus/MenuPause/ButtonQuit"));
    Settle();
    ASSERT_TRUE(Press("UI/Menus/PopupQuestion/ButtonYes"));
    // The hero belongs to the fixture, so the game lets go of it before the frames that restart
    // the run.
    GameTestPeer::SetPlayer(*game, nullptr);
    ASSERT_TRUE(FramesUntil([this] { return ui->GetTopMenuType() == Type::MENU_MAIN && !game->IsRestarting(); }));
    EXPECT_EQ(Game::GetPauseCount(), 0);
}

TEST_F(RunMenusTest, TheResumeCountdownLastsFourSecondsOfRealTimeAtEveryFrameRate) {
    for (const float frame : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(harness.Backend().SetFrameTime(frame));
        // Stands for the pause the pause menu would have taken. The resume menu releases it at its
        // end, which brings the count back to 0 for the next frame rate.
        Game::Pause();
        ASSERT_NE(ui->PushMenu(Type::MENU_RESUME), nullptr);
        const float start = engine::Time::UnscaledTimeSinceStart();
        // Runs whole frames until that much real time has passed since the push, then reads the
        // digit. It can overshoot by up to one frame.
        const auto at = [&](float seconds) {
            while (engine::Time::UnscaledTimeSinceStart() - start < seconds) Frames(1);
            return ShownDigit(RESUME_DIGITS);
        };
        // Each digit stands for one second and the probes sit in the middle of those seconds, so a
        // frame's overshoot can't reach the next digit. The fourth second has no digit, which
        // makes the wait four seconds and not three.
        EXPECT_EQ(at(0.5f), 3);
        EXPECT_EQ(at(1.5f), 2);
        EXPECT_EQ(at(2.5f), 1);
        EXPECT_EQ(at(3.5f), -1) << "no digit 0 in the template";
        // At 30 frames a second the overshoot ends at about 3.98 at most, still short of the four
        // seconds.
        at(3.95f);
        EXPECT_TRUE(ui->IsMenuOnScreen());
        EXPECT_EQ(Game::GetPauseCount(), 1);
        at(4.0f + 0.2f + 3 * frame);  // the end, then the closing clip
        EXPECT_FALSE(ui->IsMenuOnScreen());
        Settle();
        EXPECT_EQ(Game::GetPauseCount(), 0);
    }
}

// The digits a count shows and where it ends, on a panel with digits 3 to 1 only.
TEST(DigitCountdownTest, LongStepsSkipDigitsAndTheEndComesAtTheNextChangeBelowOne) {
    engine::SceneObject* panel = engine::SceneObject::Create("Panel");
    // The children get their names from DigitName, the same naming the countdown uses for its
    // digits.
    for (const int d : {3, 2, 1}) engine::SceneObject::Create(DigitCountdown::DigitName(d), panel);
    DigitCountdown countdown;
    countdown.m_CountdownPanel = panel;
    int ticks = 0;
    // Set before Start, so that the first digit is counted too.
    countdown.tick = [&] { ++ticks; };
    const auto shown = [&] {
        for (std::size_t i = 0; i < panel->ChildCount(); ++i)
            if (panel->Child(i)->ActiveSelf()) return panel->Child(i)->Name();
        return std::string("none");
    };

    countdown.Start(3.0f);
    EXPECT_EQ(shown(), "number_3");
    struct Step {
        float step;
        const char* shown;
        bool ended;
    };
    // The time left decides the digit, rounded up to a whole number: 2.5 shows 3, 0.9 and 0.4 show
    // 1, -0.1 and -0.6 give 0. The next step leaves -1.1, which rounds to -1, and that change is
    // the end. The last row checks that a step after the end still reports the end.
    const Step steps[] = {
        {0.5f, "number_3", false},
        {1.6f, "number_1", false},  // 0.9 left: digit 2 is skipped
        {0.5f, "number_1", false},
        {0.5f, "none", false},      // -0.1 shows 0, which the panel lacks
        {0.5f, "none", false},      // still 0
        {0.5f, "none", true},       // past -1: the end
        {5.0f, "none", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(countdown.currentTimerCount);
        EXPECT_EQ(countdown.Step(s.step), s.ended);
        EXPECT_EQ(shown(), s.shown);
    }
    // The two ticks are digit 3 at the start and digit 1 after the long step; 2 was skipped and 0
    // has no object.
    EXPECT_EQ(ticks, 2) << "only digits that exist tick";
    panel->Destroy();
}

TEST_F(RunMenusTest, TheReviveCountdownRunsOnGameTimeOnlyWhileThePlayerCanAnswer) {
    // Hold stops the count with the menu still open, and release undoes it. Both are empty for the
    // case that runs straight through.
    struct Case {
        const char* name;
        std::function<void()> hold;     // after one second
        std::function<void()> release;
    };
    const Case cases[] = {
        {"untouched", nullptr, nullptr},
        {"under a popup",
         [&] { ASSERT_NE(ui->PushPopup(PopupScene::PopupType::POPUP_OK), nullptr); },
         [&] { ui->PopMenu(); }},
        {"at time scale 0", [] { Game::Pause(); }, [] { Game::Unpause(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Events().Clear();
        Open(Type::MENU_REVIVE);
        const float opened = engine::Time::UnscaledTimeSinceStart();
        // After 1.25 seconds the count is well inside digit 2, away from a change of digit on
        // either side.
        harness.RunFor(1.25f);
        EXPECT_EQ(ShownDigit("UI/Menus/MenuRevive/m_CountdownPanel"), 2);
        if (c.hold) {
            c.hold();
            // Ten seconds is longer than the whole countdown, so a count that kept running would
            // have declined by now.
            harness.RunFor(10.0f);
            Settle();
            EXPECT_EQ(ShownDigit("UI/Menus/MenuRevive/m_CountdownPanel"), 2) << "held";
            // The status is -1 while there is no answer, 0 for a refusal and 1 for a revival.
            EXPECT_EQ(game->GetRevivableStatus(), -1);
            c.release();
            Settle();
        }
        ASSERT_TRUE(FramesUntil([&] { return game->GetRevivableStatus() != -1; }, 1200));
        EXPECT_EQ(game->GetRevivableStatus(), 0) << "declined at the end";
        // Only the untouched case is timed, since the others spend ten extra seconds held.
        if (!c.hold) {
            // Declined four seconds of game time after it opened, and its closing clip.
            const float took = engine::Time::UnscaledTimeSinceStart() - opened;
            EXPECT_GT(took, 4.0f);
            EXPECT_LT(took, 4.4f);
        }
        // One sound for each of the digits 3, 2 and 1. Holding and releasing must not replay the
        // digit that was already showing.
        EXPECT_EQ(CountOf(Sounds(), "countdown"), 3);
        EXPECT_FALSE(ui->IsMenuOnScreen());
        // Putting the status back to -1 makes a second answer visible in the frames that follow,
        // and readies the game for the next case.
        GameTestPeer::SetRevivable(*game, -1);
        Frames(5);
        EXPECT_EQ(game->GetRevivableStatus(), -1) << "answered once";
    }
}

TEST_F(RunMenusTest, AReviveForMedalsNeedsTheWholeCostAndAShortBalanceHoldsTheGameWhileItSaysSo) {
    const int cost = GameSettingMgr::Instance().GetReviveCost(0);
    // The two balances on either side of the limit: exactly the cost is enough, one medal less is
    // not.
    for (const int balance : {cost, cost - 1}) {
        SCOPED_TRACE(balance);
        GameSave::Instance().SetMedalAmount(balance);
        auto* menu = dynamic_cast<MenuRevive*>(Open(Type::MENU_REVIVE));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->MedalsNeedToRevive(), cost);
        auto* image = engine::SceneObject::Find("UI/Menus/MenuRevive/buttonsLayout/currencyButton/ButtonMedalsImage")
                          ->GetComponent<engine::Image>();
        EXPECT_EQ(image->material != nullptr, balance < cost) << "grey when short";
        ASSERT_TRUE(Press("UI/Menus/MenuRevive/buttonsLayout/currencyButton"));
        if (balance == cost) {
            ASSERT_TRUE(FramesUntil([&] { return game->GetRevivableStatus() != -1; }));
            EXPECT_EQ(game->GetRevivableStatus(), 1);
            EXPECT_EQ(GameSave::Instance().MedalAmount(), 0);
            EXPECT_EQ(RunRecord::Instance().Get(RecordElement::REVIVE), 1);
        } else {
            Settle();
            ASSERT_EQ(ui->GetTopPopupType(), PopupScene::PopupType::POPUP_OK);
            EXPECT_EQ(Game::GetPauseCount(), 1) << "the game stands still while the player reads";
            // Six seconds would be enough for the four-second countdown to run out if the message
            // didn't hold it.
            harness.RunFor(6.0f);
            EXPECT_EQ(game->GetRevivableStatus(), -1) << "the count stands still under the message";
            // The back key closes the message, which must give back the pause it took and leave
            // the medals untouched.
            BackKey();
            EXPECT_EQ(Game::GetPauseCount(), 0);
            EXPECT_EQ(GameSave::Instance().MedalAmount(), balance);
            ASSERT_TRUE(Press("UI/Menus/MenuRevive/ButtonSkip"));
            ASSERT_TRUE(FramesUntil([&] { return game->GetRevivableStatus() != -1; }));
            EXPECT_EQ(game->GetRevivableStatus(), 0);
        }
        Settle();
        GameTestPeer::SetRevivable(*game, -1);
    }
}

TEST_F(RunMenusTest, AReviveVideoRevivesOnlyForItsRewardAndNeverLeavesTheRunWaiting) {
    struct Case {
        const char* name;
        nlohmann::json place;
        int status;  // what reaches the game core
    };
    // A delay of 1 << 30 milliseconds is about twelve days, so that reward never arrives within
    // the test. In the second case the reward comes 800 ms after the finish, so the finish alone
    // must not be taken as a refusal.
    const Case cases[] = {
        {"reward, then finish", nlohmann::json::object(), 1},
        {"finish, then a late reward", {{"rewardAfterFinish", true}, {"rewardDelayMs", 800}}, 1},
        {"finish and no reward", {{"rewardAfterFinish", true}, {"rewardDelayMs", 1 << 30}}, 0},
        {"error", {{"errorCode", 3}}, 0},
        {"no answer", nlohmann::json::object(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferReviveVideo(c.place);
        // Loaded only after the offer has been seen as available. The menu then still shows the
        // video button, but the load behind it takes far longer than the test waits.
        if (std::string(c.name) == "no answer") {
            StandInControl::LoadScript({{"ads", {{"loadMs", 1 << 30}, {"locations", {{REVIVE_VIDEO, {{"status", 2}}}}}}}});
        }
        // The counts are compared with their values before the menu opened, because the video
        // revives of earlier cases stay counted.
        const int pauses = Game::GetPauseCount();
        const int videoRevives = GameSettingMgr::Instance().CountAdsPerRevive();
        Open(Type::MENU_REVIVE);
        ASSERT_TRUE(engine::SceneObject::Find("UI/Menus/MenuRevive/buttonsLayout/watchVideoButton")->ActiveSelf());
        ASSERT_TRUE(Press("UI/Menus/MenuRevive/buttonsLayout/watchVideoButton"));
        {
            EXPECT_EQ(ui->GetLoadingCount(), 1);
            // 2400 frames instead of the usual 600, as a video that never answers is given up only
            // after a wait. Without that the run would stay at -1.
            ASSERT_TRUE(FramesUntil([&] { return game->GetRevivableStatus() != -1; }, 60 * 40));
            EXPECT_EQ(game->GetRevivableStatus(), c.status);
            // Only a rewarded video counts as a video revive; a refusal or an error leaves the
            // number alone.
            EXPECT_EQ(GameSettingMgr::Instance().CountAdsPerRevive(), videoRevives + (c.status == 1 ? 1 : 0));
        }
        Settle();
        // Three seconds at sixty frames a second, well past the 800 ms of the late reward.
        Frames(60 * 3);  // a late reward or finish after the answer changes nothing
        EXPECT_EQ(ui->GetLoadingCount(), 0);
        EXPECT_EQ(Game::GetPauseCount(), pauses);
        EXPECT_FALSE(ui->IsMenuOnScreen());
        GameTestPeer::SetRevivable(*game, -1);
        Frames(3);
        EXPECT_EQ(game->GetRevivableStatus(), -1) << "answered once";
    }
}

TEST_F(RunMenusTest, TheResultRaisesTheBestOnlyForALongerRunAndHoldsTheGameUntilHome) {
    struct Case {
        float distance;
        bool badge;
        int best;
    };
    // The comparison is on whole metres: 150.9 counts as 150 and beats 100, while 100.5 counts as
    // 100, only equals the best and earns no badge.
    const Case cases[] = {{150.9f, true, 150}, {100.5f, false, 100}, {40.0f, false, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Game::EnableRecord = true;  // the restart of the case before turned it off until the next run
        RunRecord::Instance().Set(RecordElement::DISTANCE_BEST, 100);
        GameTestPeer::SetDistances(*game, c.distance);
        // The menu must add exactly one pause to this and, after Home, give exactly that one back.
        const int pauses = Game::GetPauseCount();
        Open(Type::MENU_RESULT);
        EXPECT_EQ(Game::GetPauseCount(), pauses + 1);
        EXPECT_EQ(engine::SceneObject::Find("UI/Menus/MenuResult/m_newRecord")->ActiveSelf(), c.badge);
        EXPECT_EQ(RunRecord::Instance().Get(RecordElement::DISTANCE_BEST), c.best);
        EXPECT_EQ(ShownText("UI/Menus/MenuResult/ResultDistance"), std::to_string(static_cast<int>(c.distance)) + " m");
        EXPECT_EQ(ShownText("UI/Menus/MenuResult/BestScore"), "Best: " + std::to_string(c.best) + " m");
        EXPECT_TRUE(engine::SceneObject::Find("UI/Menus/MenuResult/m_shareButton")->ActiveSelf());
        harness.RunFor(2.0f);
        EXPECT_EQ(ui->GetTopMenuType(), Type::MENU_RESULT) << "leaving is the player's choice";
        ASSERT_TRUE(Press("UI/Menus/MenuResult/ButtonHome"));
        // Home starts a restart, so the fixture's hero is taken out of the game first and put back
        // below for the next case.
        GameTestPeer::SetPlayer(*game, nullptr);
        ASSERT_TRUE(FramesUntil([this] { return ui->GetTopMenuType() == Type::MENU_MAIN && !game->IsRestarting(); }));
        EXPECT_EQ(Game::GetPauseCount(), pauses);
        EXPECT_EQ(CountOf(Pointcuts(), "exit_section_results"), 1);
        // The main menu left open by Home has to go before the next case can open its result as if
        // a run had just ended.
        ASSERT_TRUE(session.CloseMenus());
        GameTestPeer::SetPlayer(*game, hero.get());
        // Otherwise the exit event of this case would be counted again in the next, which expects
        // exactly one.
        harness.Events().Clear();
    }
}

}  // namespace
}  // namespace gromble::test
