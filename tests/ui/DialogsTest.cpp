// The game's dialogs on the real game scene and its popup templates: the OK and Yes/No dialog pressed by path and
// with the back key, the rate popup over the facade's network state, the countdown and the advertisement reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/scene/EventLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Template.h"
#include "online/framework/NewVersionScreen.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/SaveMgr.h"
#include "progression/Localization.h"
#include "progression/SoundDefine.h"
#include "progression/SoundMgr.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/MenuTrace.h"
#include "support/UIDriver.h"
#include "ui/CountDownButton.h"
#include "ui/CustomButton.h"
#include "ui/DialogPopup.h"
#include "ui/NewVersionDialogs.h"
#include "ui/RateGamePopup.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* DIALOG = "UI/Menus/PopupDialog";

// Opens dialogs on the started game and answers them as a player would, by pressing a button's
// path or the back key. Most tests follow one pattern: push, Settle, press, Settle, then look at
// texts, the menu stack, the stored save or the sounds. The Settle before a press is essential,
// because a press during a transition is dropped.
class DialogsTest : public ::testing::Test {
protected:
    // The started game, its sounds and save service up, with the start-up's first menu closed.
    void SetUp() override {
        ASSERT_NE(session.Start(), nullptr);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(session.CloseMenus());
    }

    // Returns at once if nothing is moving and fails after 300 frames. The ASSERT leaves only this
    // helper, so the calling test goes on after such a failure.
    void Settle() { ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsInTransition(); }, 300)); }
    void Back() {
        // The input source has to remove itself, but its id is known only when AddSource has
        // returned. Sharing the number lets the lambda read the value written after it was
        // created.
        auto id = std::make_shared<int>(0);
        *id = engine::Input::AddSource([id] {
            engine::Input::PressKey(engine::Key::BACK);
            // Removed on its first call, so the key is pressed in one frame only and a dialog does
            // not receive a second back.
            engine::Input::RemoveSource(*id);
        });
        harness.RunFrames(1);
    }
    // The sounds logged since the last Clear of the event log, in the order played.
    Strings Sounds() { return harness.Events().Details(engine::EventLog::SOUND); }
    // False for an unknown path too, and for an object whose parent is switched off.
    bool Shown(const std::string& path) {
        const engine::SceneObject* object = engine::SceneObject::Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    std::string Stored(const char* key) { return session.Stored(key); }

    HeadlessHarness harness;
    GameSession session{harness};
    UIManager* ui = nullptr;
};

TEST_F(DialogsTest, ButtonsAndBackRunTheirCallbackAfterTheCloseOrAtOnceWhenKept) {
    enum class Press { OK, YES, NO, BACK };
    struct Case {
        const char* name;
        bool kept;
        Press press;
        bool callbacks;
        const char* expected;  // the callback that runs; "" none
    };
    const Case cases[] = {
        {"OK", false, Press::OK, true, "ok"},
        {"OK without callback", false, Press::OK, false, ""},
        {"Yes", false, Press::YES, true, "confirm"},
        {"No", false, Press::NO, true, "cancel"},
        {"back runs cancel", false, Press::BACK, true, "cancel"},
        {"back without callback", false, Press::BACK, false, ""},
        {"kept OK", true, Press::OK, true, "ok"},
        {"kept Yes", true, Press::YES, true, "confirm"},
        {"kept No", true, Press::NO, true, "cancel"},
        {"kept back", true, Press::BACK, true, "cancel"},
        {"kept back without callback", true, Press::BACK, false, ""},
        {"kept OK without callback", true, Press::OK, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Yes and No cases need the question form. All others, including those with the back
        // key, use the OK form, so "cancel" is expected from back even on a dialog that has no No
        // button.
        const bool question = c.press == Press::YES || c.press == Press::NO;
        const auto type = question ? PopupScene::PopupType::POPUP_QUESTION : PopupScene::PopupType::POPUP_OK;
        auto* dialog = dynamic_cast<DialogPopup*>(ui->PushPopup(type));
        ASSERT_NE(dialog, nullptr);
        dialog->SetContent(type, "Title", "Text", c.kept);
        // Fresh for each case; a callback that ran twice would show as two entries.
        Strings ran;
        // Each callback notes whether the dialog was still on the stack when it ran.
        auto note = [&](const char* name) {
            // Each case has at most this dialog on the stack, so a menu on screen means that the
            // callback ran before the close. The name is copied into the callback, which runs long
            // after `note` has returned.
            return [&ran, this, name] { ran.push_back(std::string(name) + (ui->IsMenuOnScreen() ? "+shown" : "")); };
        };
        if (c.callbacks) dialog->SetAction(note("confirm"), note("cancel"), note("ok"));
        // A dialog that is still opening would drop the press, and with it the callback.
        Settle();

        switch (c.press) {
            case Press::OK: ASSERT_TRUE(PressUI(harness, std::string(DIALOG) + "/ButtonOK")); break;
            case Press::YES: ASSERT_TRUE(PressUI(harness, std::string(DIALOG) + "/ButtonYes")); break;
            case Press::NO: ASSERT_TRUE(PressUI(harness, std::string(DIALOG) + "/ButtonNo")); break;
            case Press::BACK: Back(); break;
        }
        Settle();
        // The suffix carries the timing: "Yes" expects "confirm", run after the dialog has gone,
        // and "kept Yes" expects "confirm+shown", run while it stays. A case without callbacks
        // expects an empty list.
        const std::string expected = *c.expected == '\0' ? "" : std::string(c.expected) + (c.kept ? "+shown" : "");
        EXPECT_EQ(ran, expected.empty() ? Strings{} : Strings{expected});
        EXPECT_EQ(ui->IsMenuOnScreen(), c.kept);
        // A kept dialog never closes itself, so the test takes it off; the next case needs an
        // empty stack.
        if (c.kept) {
            ui->PopMenu();
            Settle();
        }
    }
}

TEST_F(DialogsTest, ACallbackMayOpenTheNextScreenAndAPressDuringATransitionIsDropped) {
    DialogPopup* dialog = ui->ShowOKPopup("Done", "Next", SoundDefine::UI::NONE);
    ASSERT_NE(dialog, nullptr);
    MenuScene* opened = nullptr;
    // The third action belongs to OK. It pushes a screen of its own, which works only if the
    // dialog's pop is already complete when it runs.
    dialog->SetAction(nullptr, nullptr, [&] { opened = ui->PushMenu(MenuScene::MenuType::MENU_OPTIONS); });
    // Pressed while it still opens: the pop is dropped, and its callback with it.
    dialog->OnButtonOKPress();
    Settle();
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(ui->GetTopPopupType(), PopupScene::PopupType::POPUP_OK);

    // The same button again, now that the dialog is at rest: the earlier, dropped press did not
    // use up the callback.
    ASSERT_TRUE(PressUI(harness, std::string(DIALOG) + "/ButtonOK"));
    Settle();
    EXPECT_NE(opened, nullptr) << "the push came after the dialog's pop had ended";
    EXPECT_EQ(ui->GetTopMenuType(), MenuScene::MenuType::MENU_OPTIONS);
}

TEST_F(DialogsTest, ContentShowsTheFormsButtonsAndEveryPopupSoundsAtItsOpenAndClose) {
    // Everything logged from here on belongs to this one popup, so its opening and closing sounds
    // can be counted exactly.
    harness.Events().Clear();
    auto* dialog = dynamic_cast<DialogPopup*>(ui->PushPopup(PopupScene::PopupType::POPUP_QUESTION));
    ASSERT_NE(dialog, nullptr);
    const std::string base = DIALOG;
    // The order of the forms matters: the rate type changes no buttons and so expects the Yes and
    // No left by the question before it. Right after the OK form it would show OK instead.
    struct Form {
        PopupScene::PopupType type;
        bool ok, yesNo;
    };
    // Another type leaves the buttons as the form before it set them.
    for (const Form form : {Form{PopupScene::PopupType::POPUP_OK, true, false},
                            Form{PopupScene::PopupType::POPUP_QUESTION, false, true},
                            Form{PopupScene::PopupType::POPUP_RATEGAME, false, true}}) {
        SCOPED_TRACE(PopupScene::PopupTypeName(form.type));
        dialog->SetContent(form.type, "Quit?", "The run is lost.", false);
        EXPECT_EQ(ShownText(base + "/Title"), "Quit?");
        EXPECT_EQ(ShownText(base + "/Content"), "The run is lost.");
        EXPECT_EQ(Shown(base + "/ButtonOK"), form.ok);
        EXPECT_EQ(Shown(base + "/ButtonYes"), form.yesNo);
        EXPECT_EQ(Shown(base + "/ButtonNo"), form.yesNo);
    }
    Settle();
    // The log is not cleared between the two readings, so `closed` holds the opening sound as well
    // as the closing one.
    const Strings opened = Sounds();
    ui->PopMenu();
    Settle();
    const Strings closed = Sounds();
    // What the sound manager logs for the two sounds played directly.
    harness.Events().Clear();
    // The expected log entries are made by playing the two sounds, which keeps the names of their
    // clips out of the test.
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::POPUP);
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::OBJECTIVE_COMPLETE_OUT);
    const Strings expected = Sounds();
    ASSERT_EQ(expected.size(), 2u);
    // One sound after opening, both after closing, in that order; a sound played twice would fail
    // here.
    EXPECT_EQ(opened, Strings{expected[0]});
    EXPECT_EQ(closed, expected);
}

TEST_F(DialogsTest, TheNewVersionCheckAsksWithTheGamesDialogs) {
    // The check's own tests drive its logic; here its questions must reach the screen, answering as it expects.
    Strings answers;
    NewVersionDialogs direct;
    direct.ShowQuestion("Update", "A new version", [&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); });
    Settle();
    EXPECT_EQ(ShownText(std::string(DIALOG) + "/Title"), "Update");
    EXPECT_TRUE(Shown(std::string(DIALOG) + "/ButtonYes"));
    // Back on a question counts as "no", and closes it.
    Back();
    Settle();
    EXPECT_EQ(answers, Strings{"no"});

    // The kept form closes on neither OK nor back. One dialog therefore answers twice in a row,
    // and the list grows from "no" to "no", "ok", "back".
    direct.ShowKeptOK("Update", "Required", [&] { answers.push_back("ok"); }, [&] { answers.push_back("back"); });
    Settle();
    ASSERT_TRUE(PressUI(harness, std::string(DIALOG) + "/ButtonOK"));
    Back();
    Settle();
    EXPECT_EQ(answers, (Strings{"no", "ok", "back"}));
    EXPECT_TRUE(ui->IsMenuOnScreen()) << "a required update stays";
}

// ---- the rate popup --------------------------------------------------------------------------------------

TEST_F(DialogsTest, TheRatePopupRatesOnlyOnlineAndSavesTheAnswerAsItCloses) {
    // `closes` is false only for rating while offline, where a message comes up over the popup.
    // `isRated` is what must be stored once the popup is gone; in this table only "later" with the
    // don't-ask box ticked sets it.
    struct Case {
        const char* name;
        bool online;
        const char* button;
        bool dontShow;
        bool closes;
        bool isRated;
    };
    const Case cases[] = {
        {"confirm online", true, "ButtonRate", false, true, false},
        {"confirm offline stays", false, "ButtonRate", false, false, false},
        {"later with don't ask", true, "ButtonLater", true, true, true},
        {"close", false, "ButtonClose", false, true, false},
    };
    const std::string popup = "UI/Menus/PopupRateGame";
    GameSave& save = GameSave::Instance();
    // The save's own spelling of the two flags.
    save.SetIsRated(true);
    ASSERT_TRUE(save.Save());
    // The stored text for true, read back from the save, so the test need not know how a flag is
    // written. `no` below is the same for false.
    const std::string yes = Stored(GameSave::KEY_IS_RATED);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save.SetIsRated(false);
        // Starts as true, so that the change to false at the close can be seen.
        save.SetFirstRatePopup(true);
        ASSERT_TRUE(save.Save());
        const std::string no = Stored(GameSave::KEY_IS_RATED);
        // If both values were stored alike, the comparisons below would prove nothing.
        ASSERT_NE(no, yes);
        // Set before the popup is pushed, because the look of its rate button depends on it.
        SkerraWrapper::Instance().SetOnlineForTests(c.online);
        auto* rate = dynamic_cast<RateGamePopup*>(ui->PushPopup(PopupScene::PopupType::POPUP_RATEGAME));
        ASSERT_NE(rate, nullptr);
        Settle();
        auto* confirm = engine::SceneObject::Find(popup + "/ButtonRate")->GetComponent<engine::Animator>();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->GetBool("Enabled"), c.online) << "the rate button looks enabled only online";
        if (c.dontShow) {
            // Ticked before the closing button is pressed: the answer is saved as the popup
            // closes.
            ASSERT_TRUE(PressUI(harness, popup + "/DontShow"));
        }
        ASSERT_TRUE(PressUI(harness, popup + "/" + c.button));
        Settle();
        if (!c.closes) {
            EXPECT_EQ(ui->GetTopPopupType(), PopupScene::PopupType::POPUP_OK) << "the no-internet dialog over it";
            EXPECT_EQ(ShownText(std::string(DIALOG) + "/Title"),
                      Localization::Instance().GetString("ADS_ERROR_NO_INTERNET_TITLE"));
            EXPECT_TRUE(save.FirstRatePopup()) << "nothing recorded";
            EXPECT_EQ(Stored(GameSave::KEY_IS_RATED), no);
            // Two popups are open here, the message and the rate popup below it, so one pop would
            // not be enough to clear the stack for the next case.
            ui->PopAllMenu();
            Settle();
            continue;
        }
        EXPECT_FALSE(ui->IsMenuOnScreen());
        EXPECT_EQ(Stored(GameSave::KEY_FIRST_RATE_POPUP), no) << "the first request has been made";
        // Pressing rate stores no "rated" flag; it is the request not to be asked again that does.
        EXPECT_EQ(Stored(GameSave::KEY_IS_RATED), c.isRated ? yes : no);
    }
}

// ---- the countdown ---------------------------------------------------------------------------------------

TEST_F(DialogsTest, TheCountdownRunsDownOnRealTimeAndRefreshesTheTopMenuOnceAtTheEnd) {
    // A countdown with one text below it. The "x" is there to be replaced: the first check after
    // SetRemainTime expects an empty text, not this one.
    harness.Resources().Put("UI/Countdown.json", R"({"$type": "Template", "root": {"name": "Countdown",
        "components": [{"type": "CountDownButton", "CountDown": "Text"}],
        "children": [{"name": "Text", "components": [{"type": "Text", "text": "x"}]}]}})");
    struct Case {
        const char* name;
        std::chrono::seconds remain;
        const char* first;      // after the first second
        int seconds;            // run for so many more seconds
        const char* then;       // then shown
    };
    using std::chrono::hours, std::chrono::minutes, std::chrono::seconds;
    // 25 hours less a second are one day and 00:59:59, and the day is not shown. 601 s give
    // 00:10:00 after one second and, with the borrow, 00:09:59 after two. At zero the text is
    // empty, not 00:00:00.
    const Case cases[] = {
        {"an hour", hours(1), "00:59:59", 1, "00:59:58"},
        {"a day and an hour counts the hour only", hours(25), "00:59:59", 0, "00:59:59"},
        {"minutes and seconds borrow", minutes(10) + seconds(1), "00:10:00", 1, "00:09:59"},
        {"the last seconds", seconds(2), "00:00:01", 2, ""},
        {"zero is done at once", seconds(0), "", 0, ""},
    };
    ASSERT_TRUE(engine::Time::SetTimeScale(0.0f)) << "a wait runs down under any time scale";
    // Four frames a second, counted on real time, since the time scale is 0.
    ASSERT_TRUE(harness.Backend().SetFrameTime(0.25f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* object = ui->GetTemplate("UI/Countdown")->Instantiate(&ui->Owner());
        ASSERT_NE(object, nullptr);
        auto* countdown = object->GetComponent<CountDownButton>();
        harness.RunFrames(1);
        countdown->SetRemainTime(c.remain);
        EXPECT_EQ(ShownText(object->Path() + "/Text"), "");
        // Five frames are 1.25 s. The extra quarter keeps every reading away from the edge of a
        // second, where a small rounding difference could show the neighbouring value.
        harness.RunFrames(5);  // a frame over a second
        EXPECT_EQ(ShownText(object->Path() + "/Text"), c.first);
        // Whole seconds keep that quarter: with 2 s set, eight more frames make 3.25 s in all and
        // the countdown is over.
        harness.RunFrames(4 * c.seconds);
        EXPECT_EQ(ShownText(object->Path() + "/Text"), c.then);
        // The next copy gets the same name under the same parent, so this one must be gone before
        // texts are looked up by path again.
        object->Destroy();
        harness.RunFrames(1);
    }

    // An hour shows 01:00:00 only in the second it starts; the end refreshes the top menu exactly once.
    engine::SceneObject* object = ui->GetTemplate("UI/Countdown")->Instantiate(&ui->Owner());
    auto* countdown = object->GetComponent<CountDownButton>();
    harness.RunFrames(1);
    countdown->SetRemainTime(hours(1));
    // A quarter of a second has passed, so the full hour is still shown; the cases above first
    // look after a second and never see it.
    harness.RunFrames(1);
    EXPECT_EQ(ShownText(object->Path() + "/Text"), "01:00:00");
    EXPECT_FALSE(countdown->IsDoneCountDown());

    MenuTrace::Clear();
    // Replaces the main menu with one that records the calls made to it. It must be in place
    // before the push, which loads the screen.
    MenuFixtures::PutScreen(harness.Resources(), "UI/Menus/MenuMain", "MenuMain",
                            {{"type", "TraceMenu"}, {"menuType", "MENU_MAIN"}}, false);
    ASSERT_NE(ui->PushMenu(MenuScene::MenuType::MENU_MAIN), nullptr);
    Settle();
    // Setting a new time restarts a countdown that is still running: the hour is given up for 2 s.
    countdown->SetRemainTime(seconds(2));
    // Ten seconds for a countdown of two, so a refresh repeated after the end would be counted as
    // well.
    harness.RunFrames(40);
    const Strings calls = MenuTrace::Names();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "MenuMain.RefreshUI"), 1) << ::testing::PrintToString(calls);
    EXPECT_TRUE(countdown->IsDoneCountDown());
    EXPECT_EQ(ShownText(object->Path() + "/Text"), "");
}

// ---- the advertisement reward ----------------------------------------------------------------------------

TEST_F(DialogsTest, AnAdRewardOfMedalsIsShownOverTheMainMenuCreditedAndSavedAtOnce) {
    // The reward is offered only over a suitable menu, so the main menu has to be up before it is
    // queued.
    ASSERT_NE(ui->PushMenu(MenuScene::MenuType::MENU_MAIN), nullptr);
    Settle();
    GameSave& save = GameSave::Instance();
    const int32_t before = save.MedalAmount();
    harness.Events().Clear();
    SkerraWrapper::Instance().AddPendingReward("medals", 150);
    // One frame lets the waiting reward be picked up and its dialog pushed; Settle then waits for
    // it to open.
    harness.RunFrames(1);
    Settle();
    EXPECT_EQ(ui->GetTopPopupType(), PopupScene::PopupType::POPUP_OK);
    EXPECT_EQ(ShownText(std::string(DIALOG) + "/Title"), Localization::Instance().GetString("UI_REWARD_POPUP"));
    EXPECT_EQ(ShownText(std::string(DIALOG) + "/Content"), "You got 150 medals!");
    EXPECT_EQ(save.MedalAmount(), before + 150) << "credited when the dialog has opened, before any touch";
    // Read from the stored save, which shows that the medals are written without waiting for OK.
    EXPECT_EQ(Stored(GameSave::KEY_MEDAL_AMOUNT), std::to_string(before + 150));
    const Strings sounds = Sounds();
    // `sounds` is a copy, so the log can be cleared and used to learn the entry of the claim
    // sound.
    harness.Events().Clear();
    SoundMgr::Instance().PlaySFX_UI(SoundDefine::UI::CLAIM);
    ASSERT_EQ(Sounds().size(), 1u);
    // Searched for rather than compared as a whole list, because opening the popup makes a sound
    // too.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), Sounds()[0]), sounds.end()) << "the claim sound";
    ASSERT_TRUE(PressUI(harness, std::string(DIALOG) + "/ButtonOK"));
    Settle();
    EXPECT_EQ(save.MedalAmount(), before + 150) << "closing adds nothing";
    EXPECT_EQ(ui->GetTopMenuType(), MenuScene::MenuType::MENU_MAIN);
}

TEST_F(DialogsTest, AnAdRewardWaitsUnderTheRunsScreensAndOddRewardsAreDropped) {
    GameSave& save = GameSave::Instance();
    const int32_t before = save.MedalAmount();
    // Waiting: nothing on the stack, or a run's own screens or another popup on top.
    for (const auto type : {MenuScene::MenuType::MENU_REVIVE, MenuScene::MenuType::MENU_RESULT,
                            MenuScene::MenuType::MENU_RESUME}) {
        SCOPED_TRACE(MenuScene::MenuTypeName(type));
        ASSERT_NE(ui->PushMenu(type), nullptr);
        Settle();
        SkerraWrapper::Instance().AddPendingReward("medals", 5);
        harness.RunFrames(3);
        EXPECT_EQ(ui->GetTopMenuType(), type);
        ui->PopAllMenu();
        Settle();
    }
    harness.RunFrames(3);
    EXPECT_FALSE(ui->IsMenuOnScreen()) << "an empty stack waits too";
    EXPECT_EQ(save.MedalAmount(), before);

    // Over the main menu the three waiting rewards come one after another.
    ASSERT_NE(ui->PushMenu(MenuScene::MenuType::MENU_MAIN), nullptr);
    // Each round waits for the previous movement to end, gives the next reward two frames to come
    // up, and closes its dialog. Three rounds of 5 medals make the 15 expected below.
    for (int i = 0; i < 3; ++i) {
        Settle();
        harness.RunFrames(2);
        Settle();
        ASSERT_EQ(ui->GetTopPopupType(), PopupScene::PopupType::POPUP_OK) << i;
        ui->PopMenu();
    }
    Settle();
    EXPECT_EQ(save.MedalAmount(), before + 15);

    // Another name, nothing, a negative or an absurd amount: dropped, never credited.
    for (const auto& [name, amount] : {std::pair<const char*, int32_t>{"gems", 10}, {"Medals", 10}, {"medals", 0},
                                       {"medals", -50}, {"medals", UIManager::MAX_AD_REWARD_MEDALS + 1}}) {
        SCOPED_TRACE(std::string(name) + " " + std::to_string(amount));
        SkerraWrapper::Instance().AddPendingReward(name, amount);
        harness.RunFrames(3);
        Settle();
        EXPECT_EQ(ui->GetTopMenuType(), MenuScene::MenuType::MENU_MAIN);
        // A refused reward still leaves the queue, so it cannot hold up the ones behind it.
        EXPECT_FALSE(SkerraWrapper::Instance().GetPendingReward().has_value()) << "taken from the queue";
    }
    EXPECT_EQ(save.MedalAmount(), before + 15);
}

}  // namespace
}  // namespace gromble::test
