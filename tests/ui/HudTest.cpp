// The heads-up display as the started game loads it from its template, fed as the game core feeds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/EventLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "progression/GameSave.h"
#include "progression/Localization.h"
#include "progression/SoundMgr.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/UIDriver.h"
#include "ui/DashBar.h"
#include "ui/MedalCounter.h"
#include "ui/MissionCompletedPopup.h"
#include "ui/TweenToObject.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* TOP = "UI/Back/HUD/TopBar";

// Each test gets a freshly started game with its menus closed, so the bars are reached through
// `ui` and `hud` alone. Tests change the game through its save or the test peer, run frames, and
// read back both the HUD objects and the text on the screen.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = session.Start();
        ASSERT_NE(game, nullptr);
        ui = UIManager::Instance();
        hud = ui->GetHUD();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(session.CloseMenus());
        // A frame is a tenth of a second, so ten frames make one second. The frame counts in the
        // tests below are worked out from this and must change with it.
        ASSERT_TRUE(harness.Backend().SetFrameTime(0.1f));
    }
    // The time scale is static and outlives the fixture, and several tests stop it at zero, so it
    // is put back here even when a test ends early.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // Finds the name under which the event log records a sound by playing it once. The log is
    // cleared before and after, so call this before the events a test wants to count. The result
    // is empty when the sound left no entry.
    std::string Played(SoundDefine::UI sound) {
        harness.Events().Clear();
        SoundMgr::Instance().PlaySFX_UI(sound);
        const Strings names = harness.Events().Details(engine::EventLog::SOUND);
        harness.Events().Clear();
        return names.empty() ? "" : names[0];
    }
    int Count(const Strings& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // A path that finds nothing also counts as not shown, so a false result alone does not prove
    // that the object exists.
    bool Shown(const std::string& path) {
        const engine::SceneObject* object = engine::SceneObject::Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }

    HeadlessHarness harness;
    // The session is built on the harness, so it has to be declared after it; members are made in
    // this order and destroyed in reverse.
    GameSession session{harness};
    Game* game = nullptr;
    UIManager* ui = nullptr;
    HUDMgr* hud = nullptr;
};

TEST_F(HudTest, MedalsCountUpAStepAFrameOnTheShownBarEvenWhileThePauseHoldsTheGame) {
    GameSave& save = GameSave::Instance();
    ui->ShowIngameTopbar();
    harness.RunFrames(2);
    const int32_t start = save.MedalAmount();
    ASSERT_EQ(hud->TopBarMedalCounter()->CurrentMedal(), start);
    // With game time stopped, the counter can only get on by counting frames.
    ASSERT_TRUE(engine::Time::SetTimeScale(0.0f));
    save.AddMedalAmount(100);
    std::vector<int32_t> steps;
    int32_t last = start;
    // The limit of twenty frames makes a counter that stops short fail the comparison below
    // instead of looping for ever.
    for (int i = 0; i < 20 && last != start + 100; ++i) {
        harness.RunFrames(1);
        const int32_t now = hud->TopBarMedalCounter()->CurrentMedal();
        steps.push_back(now - last);
        last = now;
    }
    // The step starts at 6 and grows by one a frame: 6 to 14 add up to 90 in nine frames. The
    // tenth step would be 15, but only 10 are left, so it is cut to land on the balance exactly.
    EXPECT_EQ(steps, (std::vector<int32_t>{6, 7, 8, 9, 10, 11, 12, 13, 14, 10}));
    EXPECT_EQ(ShownText(std::string(TOP) + "/Medals/Text"), Localization::Instance().GetLocalizeNumber(start + 100));
    EXPECT_EQ(hud->PurchaseBarMedalCounter()->CurrentMedal(), start) << "the hidden bar keeps what it showed";

    // After the run the purchase bar counts from there to the new balance.
    ui->ShowPurchaseTopbar();
    EXPECT_FALSE(Shown(TOP));
    EXPECT_TRUE(Shown("UI/Front/TopBarPurchase"));
    harness.RunFrames(1);
    // The bar begins a count of its own with the first step of 6; it neither jumps to the balance
    // nor takes over the other bar's last step size.
    EXPECT_EQ(hud->PurchaseBarMedalCounter()->CurrentMedal(), start + 6);
    harness.RunFrames(20);
    EXPECT_EQ(ShownText("UI/Front/TopBarPurchase/Bar/Text"), Localization::Instance().GetLocalizeNumber(start + 100));
}

TEST_F(HudTest, LivesAndFacesFollowTheHeroStack) {
    ui->ShowIngameTopbar();
    struct Case {
        Strings stack;  // the back is the current hero
        // The number leaves out the current hero: a stack of three reads "x2". One hero or none
        // leaves the text empty.
        const char* lives;
        // The first slot needs two heroes in the stack and the second needs three. A fourth hero
        // only raises the number, as there is no further slot.
        bool slot1, slot2;
    };
    const Case cases[] = {
        {{"Jedi", "RoboCop", "Commando"}, "x2", true, true},
        {{"Jedi", "Commando"}, "x1", true, false},
        {{"Commando"}, "", false, false},
        {{"Jedi", "RoboCop", "Agent", "Commando"}, "x3", true, true},
        {{}, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives + std::string(" of ") + std::to_string(c.stack.size()));
        // Taken before the stack changes, so it holds the size from the case before. The order of
        // the cases therefore decides which of them expect a slide.
        const int before = hud->DisplayLife();
        GameTestPeer::SetPlayerNameStack(*game, c.stack);
        harness.RunFrames(1);
        EXPECT_EQ(hud->DisplayLife(), static_cast<int>(c.stack.size()));
        EXPECT_EQ(ShownText(std::string(TOP) + "/Faces/Lives"), c.lives);
        EXPECT_EQ(Shown(std::string(TOP) + "/Faces/Slot1"), c.slot1);
        EXPECT_EQ(Shown(std::string(TOP) + "/Faces/Slot2"), c.slot2);
        // The slot is hidden when the stack has one hero or none, and the lookup still has to find
        // it then.
        auto* slide = engine::SceneObject::Find(std::string(TOP) + "/Faces/Slot1")->GetComponent<TweenToObject>();
        // A change slides the faces in between, but losing the last hero does not.
        EXPECT_EQ(slide->IsTweening(), !c.stack.empty() && static_cast<int>(c.stack.size()) != before);
        if (!c.stack.empty()) {
            EXPECT_EQ(hud->CurrentCharacterIcon().name, c.stack.back());
            EXPECT_EQ(engine::SceneObject::Find(std::string(TOP) + "/Faces/Face")->GetComponent<engine::Image>()->sprite,
                      hud->GetCharacterIcon(c.stack.back()));
        }
        // Lets the slide run out before the next case. Otherwise the empty stack, which expects no
        // slide, could still see the one started by the four heroes.
        harness.RunFrames(5);
    }
    // Faces by emotion; an unknown hero shows none and an unknown emotion changes nothing.
    hud->SetCharacterIcon("COMMANDO");
    // The hero was asked for in capitals, while the stack above spells it "Commando"; the icons
    // must be found all the same.
    ASSERT_NE(hud->CurrentCharacterIcon().iconLaugh, nullptr);
    hud->SetCharacterEmoticon(1);
    auto* face = engine::SceneObject::Find(std::string(TOP) + "/Faces/Face")->GetComponent<engine::Image>();
    EXPECT_EQ(face->sprite, hud->CurrentCharacterIcon().iconLaugh);
    // No face belongs to 7, so the laughing one set by emotion 1 has to stay.
    hud->SetCharacterEmoticon(7);
    EXPECT_EQ(face->sprite, hud->CurrentCharacterIcon().iconLaugh);
    hud->SetCharacterIcon("Nobody");
    EXPECT_EQ(face->sprite, nullptr);
    // Emotion 2 after an unknown hero must not bring back a face of the hero before.
    hud->SetCharacterEmoticon(2);
    EXPECT_EQ(face->sprite, nullptr);
}

TEST_F(HudTest, TheDistanceShowsWholeUnitsAndNeverGoesBack) {
    ui->ShowIngameTopbar();
    const std::string text = std::string(TOP) + "/Distance/Text";
    // The fraction is cut, not rounded: 12.9 shows 12. The drop to 8.0 keeps 12 on the bar, and
    // 1234.5 moves it on to 1234.
    for (const auto& [distance, shown] : {std::pair<float, int>{0.0f, 0}, {12.9f, 12}, {8.0f, 12}, {1234.5f, 1234}}) {
        GameTestPeer::SetNormalRunDistance(*game, distance);
        harness.RunFrames(1);
        EXPECT_EQ(ShownText(text), Localization::Instance().GetLocalizeNumber(shown)) << distance;
    }
    // The restart has to forget the furthest distance shown; without it the 1234 from the loop
    // would stay and the zero below would not appear.
    hud->Restart();
    GameTestPeer::SetNormalRunDistance(*game, 0.0f);
    harness.RunFrames(1);
    EXPECT_EQ(ShownText(text), "0");
}

TEST_F(HudTest, TheDashBarEasesOnGameTimeAlertsOnceWhenFullAndGreysBelow) {
    ui->ShowIngameTopbar();
    DashBar* bar = hud->GetDashBar();
    ASSERT_NE(bar, nullptr);
    // Looked up before the bar is first filled, because the lookup empties the event log and would
    // wipe out the ready sound counted further down.
    const std::string ready = Played(SoundDefine::UI::POWERBAR_READY);
    ui->UpdateDashBar(1.0f);
    EXPECT_EQ(bar->FillTicker(), DashBar::FILL_TICKER_TIMER) << "glows while it fills";
    harness.RunFrames(10);  // a second at 0.5 a second
    EXPECT_NEAR(bar->ShownPercent(), 0.5f, 1e-4f);
    EXPECT_EQ(bar->FillTicker(), 0.0f) << "the glow ends half a second after the last rise";

    ASSERT_TRUE(engine::Time::SetTimeScale(0.0f));
    harness.RunFrames(10);
    EXPECT_NEAR(bar->ShownPercent(), 0.5f, 1e-4f) << "stands still while the game is paused";
    ASSERT_TRUE(engine::Time::SetTimeScale(1.0f));

    // The missing half takes ten frames at 0.05 a frame; two more are to spare.
    harness.RunFrames(12);
    EXPECT_TRUE(bar->IsFull());
    EXPECT_EQ(bar->ShownPercent(), 1.0f);
    // Repeats the full value on a bar that is already full, which must not set off the ready sound
    // again.
    ui->UpdateDashBar(1.0f);
    harness.RunFrames(5);
    EXPECT_EQ(Count(harness.Events().Details(engine::EventLog::SOUND), ready), 1) << "the ready sound once";
    auto* icon = engine::SceneObject::Find("UI/Back/HUD/BottomBar/DashBar/Icon")->GetComponent<engine::Image>();
    EXPECT_EQ(icon->color.r, 1.0f);

    ui->UpdateDashBar(0.5f);
    // Had this been taken as the new target, the bar would sink past one half in the frames below.
    ui->UpdateDashBar(-1.0f);  // ignored
    // One frame lowers the bar by only 0.05, to about 0.95, yet that is enough to end the full
    // state and grey the icon to 0.5.
    harness.RunFrames(1);
    EXPECT_FALSE(bar->IsFull());
    EXPECT_EQ(icon->color.r, 0.5f);
    // Ten frames in all reach one half; the others show that the bar does not run past it.
    harness.RunFrames(20);
    EXPECT_EQ(bar->ShownPercent(), 0.5f) << "down at 0.5 a second, stopping exactly there";
}

TEST_F(HudTest, MissionNoticesQueueOnRealTimeAndTheListClosesEarly) {
    // Game time stands still for the whole test, so whatever the notices do here runs on real
    // time.
    ASSERT_TRUE(engine::Time::SetTimeScale(0.0f));
    ui->ShowMissionCompleteNotification("Run 100 m", "icon_run", SoundDefine::UI::OBJECTIVE_COMPLETE_IN,
                                        SoundDefine::UI::OBJECTIVE_COMPLETE_OUT);
    ui->ShowMissionCompleteNotification("Jump 5 times", "icon_jump", SoundDefine::UI::OBJECTIVE_COMPLETE_IN,
                                        SoundDefine::UI::OBJECTIVE_COMPLETE_OUT);
    MissionCompletedPopup* notice = hud->MissionNotice();
    ASSERT_NE(notice, nullptr);
    // The first notice goes straight on show, so only the second one waits.
    EXPECT_EQ(notice->WaitingCount(), 1u);
    EXPECT_EQ(ShownText(notice->Owner().Path() + "/Band/Name"), "Run 100 m");
    ASSERT_TRUE(harness.RunUntil([&] { return notice->GetState() == MissionCompletedPopup::State::DISPLAY; }, 20));
    ASSERT_TRUE(harness.RunUntil([&] { return ShownText(notice->Owner().Path() + "/Band/Name") == "Jump 5 times"; },
                                 80))
        << "the second after the first has closed, with the game paused";
    EXPECT_EQ(notice->WaitingCount(), 0u);

    // Arrives when the second notice has only just appeared, so it has to queue, and the clearing
    // then drops it.
    ui->ShowMissionCompleteNotification("Third", "icon_run", SoundDefine::UI::NONE, SoundDefine::UI::NONE);
    ui->ClearMissionCompleteStack();
    EXPECT_EQ(notice->WaitingCount(), 0u);

    // The list: a line still in its fade-in is not shortened by a close.
    ui->ShowMissionList();
    ui->CloseMissionList();
    // Half a second takes the line into its display state, which shows that the close asked for
    // during the fade-in was not kept for later.
    harness.RunFrames(5);
    auto* line = engine::SceneObject::Find("UI/Back/HUD/MissionDropDown/Line0")->GetComponent<MissionCompletedPopup>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetState(), MissionCompletedPopup::State::DISPLAY);
    // The same call now meets a line on display and ends that state within two frames.
    ui->CloseMissionList();
    harness.RunFrames(2);
    EXPECT_NE(line->GetState(), MissionCompletedPopup::State::DISPLAY) << "closed at once";
}

TEST_F(HudTest, PanelsShowPlainOrLocalisedDistancesAndBothCountersReshowAtOnce) {
    ui->SetFriendTargetPanelActive(true);
    // The same 1234 goes to both panels: the friend's panel prints the bare digits, while the best
    // score passes through the localised number format.
    ui->SetupFriendTargetPanelActive(nullptr, 1234);
    ui->SetMyBestScorePanelActive(true);
    ui->UpdateMyBestScorePanel(1234);
    EXPECT_TRUE(Shown("UI/Back/HUD/FriendTarget"));
    EXPECT_EQ(ShownText("UI/Back/HUD/FriendTarget/Distance"), "1234");
    EXPECT_EQ(ShownText("UI/Back/HUD/MyBestScore/Distance"), Localization::Instance().GetLocalizeNumber(1234));
    ui->SetFriendTargetPanelActive(false);
    EXPECT_FALSE(Shown("UI/Back/HUD/FriendTarget"));

    // The counters take the new number format at once.
    GameSave::Instance().SetMedalAmount(12345);
    // Sets both counters to the balance without counting up. No frame is run in this test, so each
    // value read must be in place as soon as the call returns.
    hud->RestartMedalCounter();
    EXPECT_EQ(hud->TopBarMedalCounter()->CurrentMedal(), 12345);
    EXPECT_EQ(hud->PurchaseBarMedalCounter()->CurrentMedal(), 12345);
    ui->RefreshLocalization();
    EXPECT_EQ(ShownText(std::string(TOP) + "/Medals/Text"), Localization::Instance().GetLocalizeNumber(12345));
    // The purchase bar was hidden until now and must have the right text as it appears, not a
    // frame later.
    ui->ShowPurchaseTopbar();
    EXPECT_EQ(ShownText("UI/Front/TopBarPurchase/Bar/Text"), Localization::Instance().GetLocalizeNumber(12345));
}

}  // namespace
}  // namespace gromble::test
