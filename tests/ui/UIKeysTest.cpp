// The back and menu keys on the real game scene, with traced menus in place of the main and pause menus and
// the online facade over the native stand-in, whose full-screen ad the back key must leave to the ad.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/framework/HTTPUtils.h"
#include "online/framework/SkerraWrapper.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/LoopbackServer.h"
#include "support/MenuTrace.h"
#include "support/StandInControl.h"
#include "support/TestPaths.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using Key = engine::Key;
using Strings = std::vector<std::string>;

class UIKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink writes into this fixture, so the previous one is kept and put back before the
        // fixture goes.
        previousSink = engine::Log::SetCaptureSink([this](engine::Log::Level, std::string_view line) {
            logged.emplace_back(line);
        });
        // The native stand-in with a save folder of this test's own, and the reachability check on a loopback.
        StandInControl::UseBuiltLibrary();
        OnlineLibsCBridge::ResetForTests();
        folder = StandInControl::UseFreshDataFolder("gromble-keys");
        StandInControl::UseReachabilityUrl(harness.Resources(), server.Url());

        // The player has accepted the consent menu: the main menu comes first.
        harness.SeedPrefs({{"isShowedConsent", 1}});
        MenuTrace::Clear();
        auto trace = [](const char* type) { return nlohmann::json{{"type", "TraceMenu"}, {"menuType", type}}; };
        // The traced screens have to be in the resources before the session starts, because
        // starting it opens the main menu.
        MenuFixtures::PutScreen(harness.Resources(), "UI/Menus/MenuMain", "MenuMain", trace("MENU_MAIN"), false);
        MenuFixtures::PutScreen(harness.Resources(), "UI/Menus/MenuPause", "MenuPause", trace("MENU_PAUSE"), false);

        game = session.Start();
        ASSERT_NE(game, nullptr);
        ui = UIManager::Instance();
        // Waiting for the opening to end keeps its steps out of the first test.
        ASSERT_TRUE(harness.RunUntil([this] { return ui->IsMenuOnScreen() && !ui->IsInTransition(); }, 300));
        SkerraWrapper::Instance().Start();
        hero = std::make_unique<Player>();
        hero->Reset();
        hero->Init(engine::SceneObject::Create("Hero"), nullptr, {-0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, 0.0f,
                   {1.0f, 1.0f}, 0, nullptr);
    }

    void TearDown() override {
        // The game holds a plain pointer to the hero, which is destroyed before the session is.
        // The test for null matters because TearDown runs even when SetUp has failed.
        if (game != nullptr) GameTestPeer::SetPlayer(*game, nullptr);
        // The stand-in first: its deliveries must stop before the facade they feed goes.
        StandInControl::Reset();
        SkerraWrapper::ResetForTests();
        OnlineLibsCBridge::ResetForTests();
        engine::Files::ResetForTests();
        engine::Log::SetCaptureSink(previousSink);
        // With an error code the removal reports a failure there instead of throwing out of
        // TearDown.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // An assertion that fails in a helper like this one leaves only the helper; the test is marked
    // as failed but carries on.
    void Settle() { ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsInTransition(); }, 300)); }
    // Turns the online side by hand. No frame of the game passes, so menus and loading screens do
    // not move on meanwhile.
    void Tick(int count = 2) {
        for (int i = 0; i < count; ++i) {
            HTTPUtils::Update();
            SkerraWrapper::Instance().Update(0.05f);
        }
    }
    void Press(Key key) {
        // The source has to remove itself, but its id is known only once AddSource has returned,
        // so the lambda shares an int that is filled in afterwards.
        auto id = std::make_shared<int>(0);
        *id = engine::Input::AddSource([id, key] {
            engine::Input::PressKey(key);
            // Removed on its first call, so the key is down for one frame only. Nothing follows
            // this line, as the removal may destroy the lambda and what it holds.
            engine::Input::RemoveSource(*id);
        });
        harness.RunFrames(1);
    }
    void Playing(bool value) { GameTestPeer::SetPlayer(*game, value ? hero.get() : nullptr); }
    void ShowAd(bool shown) {
        // The facade learns of the ad only through this callback, so the loop below turns the
        // online side until its state agrees, at most 20 times.
        StandInControl::ScheduleCallback(
            {{"callback", shown ? "OnMRAIDBannerWillExpand" : "OnMRAIDBannerWasClosed"}, {"location", "igm_banner"}});
        for (int i = 0; i < 20 && SkerraWrapper::Instance().IsAdsOnScreen() != shown; ++i) Tick(1);
        ASSERT_EQ(SkerraWrapper::Instance().IsAdsOnScreen(), shown);
    }
    // Back to the main menu alone on the stack, nothing held, nobody playing.
    void Reset() {
        ui->SetLockBackKey(false);
        while (ui->GetLoadingCount() > 0) ui->HideLoading();
        // A pause menu that waits for the environment keeps the interface in transition, so this
        // hold has to go before Settle or the wait would not end.
        GameTestPeer::SetInEnvTransition(*game, false);
        Playing(false);
        Settle();
        // The main menu is pushed from the callback, once the stack has been emptied, so the wait
        // below can ask for exactly one menu.
        ui->PopAllMenu([this] { ui->PushMenu(MenuScene::MenuType::MENU_MAIN); });
        ASSERT_TRUE(harness.RunUntil([this] { return ui->MenuStack().size() == 1 && !ui->IsInTransition(); }, 300));
        while (Game::GetPauseCount() > 0) Game::Unpause();
        harness.RunFrames(1);
        // The records are cleared last, because the steps above close and open menus themselves.
        MenuTrace::Clear();
        logged.clear();
        harness.Events().Clear();
    }
    // Compares whole lines, so a longer line that merely contains the text does not count.
    bool Logged(const std::string& text) const {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l == text; });
    }
    static int Calls(const char* function) { return static_cast<int>(StandInControl::Calls(function).size()); }
    Strings Menus() { return harness.Events().Details(engine::EventLog::MENU); }
    bool Sounded(const std::string& name) {
        const Strings sounds = harness.Events().Details(engine::EventLog::SOUND);
        return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
    }

    HeadlessHarness harness;
    GameSession session{harness};
    LoopbackServer server;
    std::filesystem::path folder;
    Game* game = nullptr;
    UIManager* ui = nullptr;
    std::unique_ptr<Player> hero;
    std::vector<std::string> logged;
    engine::Log::Sink previousSink;
};

// Each case names what holds the key or who should receive it. Back is logged even when an ad or a
// loading screen then keeps it from the menus, but not when it is locked; the menu key is not
// logged while loading.
TEST_F(UIKeysTest, TheKeysGoToTheTopMenuOrThePauseMenuUnlessSomethingHoldsThem) {
    struct Case {
        const char* name;
        std::function<void()> arrange;  // from the main menu alone on the stack
        Key key;
        Strings heard;                  // what the traced menus heard
        bool noticed;                   // the key's log line
        Strings menus;                  // pushes and pops it led to, once settled
        std::function<void()> check;    // what else the case shows
        std::function<void()> meanwhile = nullptr;  // before the transition it started has ended
    };
    // Filled by a case's arrange step with the number of calls so far, so that its check sees only
    // the call its own key caused.
    int cannotGoBack = 0, adBack = 0;
    const Case cases[] = {
        {"locked", [&] { ui->SetLockBackKey(true); cannotGoBack = Calls("OLCB_ShowCannotGoBack"); }, Key::BACK, {},
         false, {}, [&] { EXPECT_EQ(Calls("OLCB_ShowCannotGoBack"), cannotGoBack + 1); }},
        {"under a full-screen ad", [&] { ShowAd(true); adBack = Calls("OLCB_VXAds_OnBackPressed"); }, Key::BACK, {},
         true, {},
         [&] {
             EXPECT_EQ(Calls("OLCB_VXAds_OnBackPressed"), adBack + 1) << "the ad has the key";
             ShowAd(false);
         }},
        {"while loading", [&] { ui->ShowLoading(); }, Key::BACK, {}, true, {}, nullptr},
        {"on a menu", nullptr, Key::BACK,
         {"MenuMain.OnBackPressed", "MenuMain.OnStartCloseMenu", "MenuMain.OnFinishCloseMenu", "MenuMain.OnDestroyMenu"},
         true, {"pop"},
         [&] { EXPECT_TRUE(Sounded("back")); }},
        {"on no menu while playing",
         [&] {
             // Closing the menus takes time; without the Settle after it the key would arrive
             // while the main menu is still on its way out.
             ui->PopAllMenu();
             Settle();
             Playing(true);
         },
         Key::BACK, {"MenuPause.Awake", "MenuPause.OnCreateMenu", "MenuPause.OnStartOpenMenu", "MenuPause.OnFinishOpenMenu"},
         true, {"push MenuPause"},
         [&] {
             EXPECT_EQ(Game::GetPauseCount(), 1) << "the pause menu holds the game's pause";
             EXPECT_TRUE(Sounded("pause"));
         }},
        {"on no menu while nobody plays",
         [&] {
             ui->PopAllMenu();
             Settle();
         },
         Key::BACK, {}, true, {}, nullptr},
        {"on no menu while the environment changes",
         [&] {
             ui->PopAllMenu();
             Settle();
             Playing(true);
             GameTestPeer::SetInEnvTransition(*game, true);
         },
         Key::BACK, {"MenuPause.Awake", "MenuPause.OnCreateMenu", "MenuPause.OnStartOpenMenu", "MenuPause.OnFinishOpenMenu"},
         true, {"push MenuPause"}, [&] { EXPECT_EQ(ui->MenuStack().size(), 1u) << "opened once"; },
         [&] {
             // The pause waits for the change to end; a second key meanwhile asks nothing more.
             harness.RunFrames(10);
             // The pause has been asked for but has to wait: the interface counts as in transition
             // although no menu is on the screen. Releasing the environment at the end of this
             // step lets the menu open, and the Settle that follows waits for it.
             EXPECT_TRUE(ui->IsInTransition());
             EXPECT_FALSE(ui->IsMenuOnScreen());
             Press(Key::BACK);
             GameTestPeer::SetInEnvTransition(*game, false);
         }},
        {"menu key on the pause menu",
         [&] {
             ui->PopAllMenu();
             Settle();
             Playing(true);
             // Opened directly and not with a key, so the only key line in the log is that of the
             // menu key under test.
             ui->StartOpenPauseMenu();
             Settle();
         },
         Key::MENU, {"MenuPause.OnMenuPressed"}, true, {}, nullptr},
        {"menu key on another menu", [&] { Playing(true); }, Key::MENU, {}, true, {},
         [&] { EXPECT_EQ(ui->GetTopMenuType(), MenuScene::MenuType::MENU_MAIN) << "no pause over a menu"; }},
        {"menu key while loading", [&] { ui->ShowLoading(); }, Key::MENU, {}, false, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done before each case and not after it, so that a case that failed halfway leaves
        // nothing behind for the next.
        Reset();
        if (c.arrange) c.arrange();
        // What the arrange step did to the menus is not part of the result, so only events from
        // the key onwards are compared.
        MenuTrace::Clear();
        harness.Events().Clear();
        Press(c.key);
        EXPECT_EQ(Logged(c.key == Key::BACK ? "[Game] OnBackPressed" : "[Game] OnMenuPressed"), c.noticed);
        // Runs before Settle, the only moment at which a transition that is still waiting can be
        // observed.
        if (c.meanwhile) c.meanwhile();
        Settle();
        EXPECT_EQ(MenuTrace::Names(), c.heard);
        if (c.check) c.check();
        EXPECT_EQ(Menus(), c.menus);
    }
}

// A full-screen ad is a wait the player can see: the loading screen's limit does not run while one is up.
TEST_F(UIKeysTest, TheLoadingScreenOutlastsItsLimitOnlyUnderAnAd) {
    // Longer frames get through the long waits below in fewer steps.
    ASSERT_TRUE(harness.Backend().SetFrameTime(0.1f));
    ui->ShowLoading();
    ShowAd(true);
    harness.RunFor(UIManager::DEFAULT_LOADING_TIME_LIMIT + 5.0f);
    EXPECT_EQ(ui->GetLoadingCount(), 1);
    ShowAd(false);
    // If the time under the ad had counted, the limit would have passed long ago. One second is
    // left at this point, and the two seconds below go past it.
    harness.RunFor(UIManager::DEFAULT_LOADING_TIME_LIMIT - 1.0f);
    EXPECT_EQ(ui->GetLoadingCount(), 1) << "the limit counts from the ad's end";
    harness.RunFor(2.0f);
    // Nothing here calls HideLoading; the count falls because the limit has run out.
    EXPECT_EQ(ui->GetLoadingCount(), 0);
}

}  // namespace
}  // namespace gromble::test
