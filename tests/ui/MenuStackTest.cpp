// The menu stack on small fixture menus that trace every operation: one transition at a time, covered menus
// hidden on real time, see-through popups, the last pop's hide animation and pop-all, at full speed and with
// the game standing still.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/platform/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "support/MenuTrace.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using MenuType = MenuScene::MenuType;
using PopupType = PopupScene::PopupType;

// One frame at 60 a second, and a little for float sums.
constexpr double FRAME = 1.0 / 60.0 + 1e-4;

// Runs each test at time scale 1 and again at 0, on a UI root built from small fixture templates
// instead of the game's own. The fixture menus record their callbacks in MenuTrace, so a test
// usually starts an operation, calls Settle and compares the recorded names, or the times between
// them, with the expected order. Log lines are captured alongside for the checks on messages.
class MenuStackTest : public UITest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        // The sink captures this fixture, so it must not outlive the test; the previous one is
        // kept for TearDown to put back.
        previousSink = engine::Log::SetCaptureSink([this](engine::Log::Level, std::string_view line) {
            logged.emplace_back(line);
        });
        // The trace is static and shared by all tests, so calls left from an earlier one would
        // spoil the exact comparisons.
        MenuTrace::Clear();
        engine::ResourceStore& store = harness.Resources();
        MenuFixtures::PutAnimations(store);
        auto menu = [](const char* type) { return nlohmann::json{{"type", "TraceMenu"}, {"menuType", type}}; };
        auto popup = [](const char* type) { return nlohmann::json{{"type", "TracePopup"}, {"popupType", type}}; };
        MenuFixtures::PutScreen(store, "Fixtures/Main", "Main", menu("MENU_MAIN"), true);
        MenuFixtures::PutScreen(store, "Fixtures/Pause", "Pause", menu("MENU_PAUSE"), true);
        MenuFixtures::PutScreen(store, "Fixtures/Options", "Options", menu("MENU_OPTIONS"), false);
        // This screen carries an Image where the others carry a menu or popup, which gives
        // MENU_LEADERBOARD a template that exists but holds no menu.
        MenuFixtures::PutScreen(store, "Fixtures/Plain", "Plain", {{"type", "Image"}}, false);
        MenuFixtures::PutScreen(store, "Fixtures/Ok", "Ok", popup("POPUP_OK"), true);
        MenuFixtures::PutScreen(store, "Fixtures/Question", "Question", popup("POPUP_QUESTION"), true);
        // MENU_RESULT and POPUP_REWARD have no entry here, and the test of failed pushes relies on
        // that. Adding them would change what it covers.
        MenuFixtures::PutRoot(store, "Fixtures/UIRoot",
                              {{{"type", "MENU_MAIN"}, {"name", "Fixtures/Main"}},
                               {{"type", "MENU_PAUSE"}, {"name", "Fixtures/Pause"}},
                               {{"type", "MENU_OPTIONS"}, {"name", "Fixtures/Options"}},
                               {{"type", "MENU_LEADERBOARD"}, {"name", "Fixtures/Plain"}}},
                              {{{"type", "POPUP_OK"}, {"name", "Fixtures/Ok"}},
                               {{"type", "POPUP_QUESTION"}, {"name", "Fixtures/Question"}}});
        ASSERT_NE(engine::Template::Instantiate("Fixtures/UIRoot"), nullptr);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        // The game standing still (0) must not hold any of it up.
        ASSERT_TRUE(engine::Time::SetTimeScale(GetParam()));
        harness.RunFrames(1);
    }
    void TearDown() override { engine::Log::SetCaptureSink(previousSink); }

    // Runs frames until the transition flag clears, 600 at most. The ASSERT returns only from
    // Settle itself, so after a timeout the calling test still goes on with its own checks.
    void Settle() { ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsInTransition(); }, 600)); }
    // The trace from a mark on.
    static std::vector<std::string> Since(std::size_t mark) {
        // Clamping the mark keeps the range valid when the trace has been cleared since: the
        // result is then empty. With a mark of 4 and ten calls recorded, the last six are
        // returned.
        const auto all = MenuTrace::Names();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
    }
    static std::size_t Mark() { return MenuTrace::Calls().size(); }
    static double Between(const std::string& first, const std::string& second) {
        return MenuTrace::At(second) - MenuTrace::At(first);
    }
    // Returns what PushMenu gave, which is null for a refused push; Settle then finds no
    // transition of its own to wait for.
    MenuScene* PushSettled(MenuType type) {
        MenuScene* menu = ui->PushMenu(type);
        Settle();
        return menu;
    }
    // Matches part of a line anywhere in the captured log, so a test that needs the message of one
    // particular operation must clear the log first.
    bool Logged(const std::string& text) const {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // Looks only directly under UI. While a menu is shown the blocker sits beneath that menu, so
    // null here is the expected answer then, not a sign that it was destroyed.
    engine::SceneObject* Blocker() const { return engine::SceneObject::Find("UI/InputBlocker"); }

    UIManager* ui = nullptr;
    std::vector<std::string> logged;
    engine::Log::Sink previousSink;
};

// A push returns its menu at once, but the menu joins the stack only when the opening ends.
// Requests made in between return null and are not queued, which is why the refused screens and
// their end action are looked for again after the first push has settled.
TEST_P(MenuStackTest, OnePushAtATimeAndItsEndActionAfterTheOpen) {
    bool ended = false, refusedEnded = false;
    MenuScene* main = ui->PushMenu(MenuType::MENU_MAIN, [&] {
        ended = true;
        EXPECT_FALSE(ui->IsInTransition()) << "the end action runs once the flag has cleared";
        EXPECT_EQ(ui->GetTopMenuType(), MenuType::MENU_MAIN) << "and with the menu on the stack";
    });
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(ui->IsInTransition()) << "the transition has begun inside the call";
    EXPECT_TRUE(engine::SceneObject::Find("UI/TransitionBlocker")->ActiveSelf());
    EXPECT_FALSE(ui->IsMenuOnScreen()) << "an opening menu is not on the stack yet";

    // Refused while the first runs: nothing is made and the end action never runs.
    EXPECT_EQ(ui->PushMenu(MenuType::MENU_OPTIONS, [&] { refusedEnded = true; }), nullptr);
    EXPECT_EQ(ui->PushPopup(PopupType::POPUP_OK, [&] { refusedEnded = true; }), nullptr);
    Settle();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(refusedEnded);
    EXPECT_EQ(engine::SceneObject::Find("UI/Menus/Options"), nullptr);
    EXPECT_EQ(engine::SceneObject::Find("UI/Menus/Ok"), nullptr);

    EXPECT_EQ(MenuTrace::Names(), (std::vector<std::string>{"Main.Awake", "Main.OnCreateMenu", "Main.OnStartOpenMenu",
                                                            "Main.OnFinishOpenMenu"}));
    // Callbacks fall on frame boundaries, so the measured time may come out up to one frame short
    // of the clip.
    EXPECT_GE(Between("Main.OnStartOpenMenu", "Main.OnFinishOpenMenu"), MenuFixtures::SHOW_SECONDS - FRAME)
        << "the show clip plays on real time";
    EXPECT_TRUE(main->IsMenuShow());
    EXPECT_TRUE(Logged("[UIManager] Push menu Main"));
    // The blocker lies first under the shown menu, behind its content; the transition's is gone.
    EXPECT_EQ(Blocker(), nullptr);
    engine::SceneObject* blocker = main->Owner().FindChild("InputBlocker");
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->SiblingIndex(), 0);
    EXPECT_TRUE(blocker->ActiveSelf());
    EXPECT_FALSE(engine::SceneObject::Find("UI/TransitionBlocker")->ActiveSelf());
}

TEST_P(MenuStackTest, ACoveredMenuHidesOnRealTimeAndComesBackWithItsShowWhenThePopIsOver) {
    MenuScene* main = PushSettled(MenuType::MENU_MAIN);
    // A mark is used rather than a clear, so Main's own opening calls stay in the trace but out of
    // the comparison.
    std::size_t mark = Mark();
    MenuScene* pause = PushSettled(MenuType::MENU_PAUSE);
    ASSERT_NE(pause, nullptr);
    harness.RunFor(0.1f);
    // The order shows how the two transitions interleave: the new menu's object is made before the
    // covered one starts to close, and the covered one is hidden before the new one has finished
    // its show.
    EXPECT_EQ(Since(mark), (std::vector<std::string>{"Pause.Awake", "Main.OnStartCloseMenu", "Pause.OnCreateMenu",
                                                     "Pause.OnStartOpenMenu", "Main.OnFinishCloseMenu",
                                                     "Pause.OnFinishOpenMenu"}));
    const double hidden = Between("Main.OnStartCloseMenu", "Main.OnFinishCloseMenu");
    EXPECT_GE(hidden, UIManager::CLOSE_STACK_MENU_DELAY_TIME - 1e-4);
    // The delay can end only on a frame, so two frames of lateness are allowed: 2 * (1/60 +
    // 0.0001), about 0.034 seconds. The lower bound allows only for float error.
    EXPECT_LT(hidden, UIManager::CLOSE_STACK_MENU_DELAY_TIME + 2 * FRAME);
    EXPECT_FALSE(main->Owner().ActiveSelf());
    EXPECT_EQ(ui->MenuStack().size(), 2u);
    EXPECT_EQ(pause->Owner().FindChild("InputBlocker")->SiblingIndex(), 0);

    // The pop: the top goes after the same delay without its hide clip; the one below opens again but is not
    // created again.
    MenuTrace::Clear();
    bool ended = false;
    ui->PopMenu([&] { ended = true; });
    Settle();
    EXPECT_TRUE(ended);
    EXPECT_EQ(MenuTrace::Names(), (std::vector<std::string>{"Pause.OnStartCloseMenu", "Main.OnStartOpenMenu",
                                                            "Pause.OnFinishCloseMenu", "Pause.OnDestroyMenu",
                                                            "Main.OnFinishOpenMenu"}));
    // This tells the two ways of closing apart only as long as the hide clip lasts longer than the
    // stack delay; keep that in mind when changing either duration.
    EXPECT_LT(Between("Pause.OnStartCloseMenu", "Pause.OnFinishCloseMenu"), MenuFixtures::HIDE_SECONDS)
        << "no hide clip for a menu popped over another";
    harness.RunFrames(1);
    EXPECT_EQ(engine::SceneObject::Find("UI/Menus/Pause"), nullptr);
    EXPECT_TRUE(main->Owner().ActiveSelf());
    // The pointer is the one from the first push, so the menu below is reused and not made again.
    EXPECT_EQ(ui->GetTopMenu(), main);
    EXPECT_EQ(main->Owner().FindChild("InputBlocker")->SiblingIndex(), 0);
    EXPECT_TRUE(Logged("[UIManager] Pop menu"));
}

// The canSeeThrough flag on the top entry records whether what lies beneath stays visible. It is
// true for a popup over a menu and false for a popup over a popup, and the pops must undo each
// case in its own way.
TEST_P(MenuStackTest, APopupOverAMenuLetsItShowAndAPopupOverAPopupHidesIt) {
    MenuScene* main = PushSettled(MenuType::MENU_MAIN);
    MenuTrace::Clear();
    PopupScene* ok = ui->PushPopup(PopupType::POPUP_OK);
    ASSERT_NE(ok, nullptr);
    Settle();
    harness.RunFor(0.1f);
    EXPECT_EQ(MenuTrace::Names(), (std::vector<std::string>{"Ok.Awake", "Ok.OnCreateMenu", "Ok.OnStartOpenMenu",
                                                            "Ok.OnFinishOpenMenu"}))
        << "the menu below is not closed";
    EXPECT_TRUE(main->Owner().ActiveSelf());
    // Staying visible is not the same as being the shown menu: Main's object is still active, yet
    // it no longer counts as shown while the popup is on top.
    EXPECT_FALSE(main->IsMenuShow());
    EXPECT_TRUE(ui->MenuStack().back().canSeeThrough);
    EXPECT_EQ(ui->GetTopPopupType(), PopupType::POPUP_OK);
    EXPECT_TRUE(Logged("Push Popup Successfully"));

    MenuTrace::Clear();
    ASSERT_NE(ui->PushPopup(PopupType::POPUP_QUESTION), nullptr);
    Settle();
    harness.RunFor(0.1f);
    EXPECT_FALSE(ui->MenuStack().back().canSeeThrough);
    EXPECT_FALSE(ok->Owner().ActiveSelf()) << "a popup under a popup hides";
    EXPECT_NE(MenuTrace::At("Ok.OnFinishCloseMenu"), -1.0);

    // Back down: the lower popup opens again with its show; then the menu is shown again without one.
    MenuTrace::Clear();
    ui->PopMenu();
    Settle();
    EXPECT_EQ(MenuTrace::Names(), (std::vector<std::string>{"Question.OnStartCloseMenu", "Ok.OnStartOpenMenu",
                                                            "Question.OnFinishCloseMenu", "Question.OnDestroyMenu",
                                                            "Ok.OnFinishOpenMenu"}));
    MenuTrace::Clear();
    ui->PopMenu();
    Settle();
    // Main was never closed, so it gets OnMenuEnabled in place of the start and finish calls of an
    // opening.
    EXPECT_EQ(MenuTrace::Names(), (std::vector<std::string>{"Ok.OnStartCloseMenu", "Main.OnMenuEnabled",
                                                            "Ok.OnFinishCloseMenu", "Ok.OnDestroyMenu"}));
    EXPECT_TRUE(main->IsMenuShow());
    EXPECT_EQ(ui->GetTopPopupType(), PopupType::NONE);
}

TEST_P(MenuStackTest, TheLastPopPlaysTheHideAndStrayPopsDoNothing) {
    // Nothing to pop: nothing happens, not even the end action.
    bool strayEnded = false;
    ui->PopMenu([&] { strayEnded = true; });
    EXPECT_FALSE(ui->IsInTransition());
    // A few extra frames give an end action that was wrongly queued the chance to run and be
    // noticed.
    harness.RunFrames(5);
    EXPECT_FALSE(strayEnded);

    // A pop asked while a push runs is dropped with its end action.
    MenuScene* main = ui->PushMenu(MenuType::MENU_MAIN);
    bool droppedEnded = false;
    // Both kinds of pop share one flag, because neither may run its end action while the push is
    // under way.
    ui->PopMenu([&] { droppedEnded = true; });
    ui->PopAllMenu([&] { droppedEnded = true; });
    Settle();
    harness.RunFrames(5);
    EXPECT_FALSE(droppedEnded);
    EXPECT_EQ(ui->GetTopMenu(), main);

    MenuTrace::Clear();
    bool ended = false;
    ui->PopMenu([&] { ended = true; });
    Settle();
    EXPECT_TRUE(ended);
    // With nothing beneath to bring back, the trace holds only this menu's own three calls, and it
    // is destroyed after its hide has finished.
    EXPECT_EQ(MenuTrace::Names(),
              (std::vector<std::string>{"Main.OnStartCloseMenu", "Main.OnFinishCloseMenu", "Main.OnDestroyMenu"}));
    EXPECT_GE(Between("Main.OnStartCloseMenu", "Main.OnFinishCloseMenu"), MenuFixtures::HIDE_SECONDS - FRAME)
        << "the last menu leaves with its hide clip";
    EXPECT_FALSE(ui->IsMenuOnScreen());
    EXPECT_EQ(engine::SceneObject::Find("UI/Menus/Main"), nullptr);
    ASSERT_NE(Blocker(), nullptr) << "the blocker is back under the manager";
    EXPECT_FALSE(Blocker()->ActiveSelf());
}

// Only the top entry goes through a close. The others get OnDestroyMenu alone, from the top down,
// so three entries give five calls: two for closing Ok and three for destroying Ok, Pause and
// Main.
TEST_P(MenuStackTest, PopAllClosesTheTopAndDropsTheRestAtOnce) {
    PushSettled(MenuType::MENU_MAIN);
    PushSettled(MenuType::MENU_PAUSE);
    ASSERT_NE(ui->PushPopup(PopupType::POPUP_OK), nullptr);
    Settle();
    MenuTrace::Clear();
    bool ended = false;
    ui->PopAllMenu([&] { ended = true; });
    Settle();
    EXPECT_TRUE(ended);
    EXPECT_EQ(MenuTrace::Names(), (std::vector<std::string>{"Ok.OnStartCloseMenu", "Ok.OnFinishCloseMenu",
                                                            "Ok.OnDestroyMenu", "Pause.OnDestroyMenu",
                                                            "Main.OnDestroyMenu"}));
    EXPECT_FALSE(ui->IsMenuOnScreen());
    harness.RunFrames(1);
    EXPECT_EQ(engine::SceneObject::Find("UI/Menus")->ChildCount(), 0u);

    // On an empty stack it still ends, a frame later, with its end action.
    ended = false;
    // Unlike PopMenu, which ignores an empty stack together with its end action, PopAllMenu still
    // runs the action. Callers can therefore chain a push on it without checking the stack first.
    ui->PopAllMenu([&] { ended = true; });
    Settle();
    EXPECT_TRUE(ended);
}

// Covers two failures: MENU_RESULT has no template at all, and MENU_LEADERBOARD has one without a
// menu in it. Both must return null and leave the transition flag clear, or later pushes would be
// refused.
TEST_P(MenuStackTest, AMenuTypeWithoutATemplateOrWithoutAMenuIsNoPush) {
    for (const MenuType type : {MenuType::MENU_RESULT, MenuType::MENU_LEADERBOARD}) {
        SCOPED_TRACE(MenuScene::MenuTypeName(type));
        // Cleared for each type, so the message found below belongs to this push and not to the
        // one before.
        logged.clear();
        bool ended = false;
        EXPECT_EQ(ui->PushMenu(type, [&] { ended = true; }), nullptr);
        EXPECT_FALSE(ui->IsInTransition());
        harness.RunFrames(2);
        EXPECT_FALSE(ended);
        EXPECT_TRUE(Logged(MenuScene::MenuTypeName(type)));
    }
    EXPECT_EQ(ui->PushPopup(PopupType::POPUP_REWARD), nullptr);
    harness.RunFrames(1);
    EXPECT_EQ(engine::SceneObject::Find("UI/Menus")->ChildCount(), 0u) << "nothing is left behind";
}

TEST_P(MenuStackTest, AMenuTakesPressesOnlyWhileItIsTheOneShown) {
    ui->PushMenu(MenuType::MENU_MAIN);
    EXPECT_FALSE(harness.Press("UI/Menus/Main/Button")) << "still opening";
    // Checking the reason as well as the refusal proves that the blocker stopped the press, and
    // not, say, a missing button.
    EXPECT_NE(engine::EventSystem::Instance().LastRefusal().find("UI/TransitionBlocker"), std::string::npos);
    Settle();
    EXPECT_TRUE(harness.Press("UI/Menus/Main/Button"));

    ui->PushPopup(PopupType::POPUP_OK);
    Settle();
    EXPECT_FALSE(harness.Press("UI/Menus/Main/Button")) << "under a popup";
    // The trailing slash matters: the press must be stopped by something inside the popup, not by
    // an object whose path merely begins with the same letters.
    EXPECT_NE(engine::EventSystem::Instance().LastRefusal().find("UI/Menus/Ok/"), std::string::npos);
    EXPECT_TRUE(harness.Press("UI/Menus/Ok/Button"));
}

// The parameters are exactly 1 and 0, so comparing floats with == is sound here; the names mark
// which run failed.
INSTANTIATE_TEST_SUITE_P(TimeScale, MenuStackTest, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param == 0.0f ? "Standstill" : "Running"; });

}  // namespace
}  // namespace gromble::test
