// What the settings and the rating requests ask of the menu stack, on the real game scene with a traced main menu
// and the online facade over the native stand-in: the rating popup, and the main menu's refresh when the
// cross-promotion switch changes.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Files.h"
#include "online/bridge/OnlineLibsCBridge.h"
#include "online/framework/HTTPUtils.h"
#include "online/framework/SkerraWrapper.h"
#include "progression/GameSave.h"
#include "progression/GameSettingMgr.h"
#include "progression/RateGameMgr.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/LoopbackServer.h"
#include "support/MenuTrace.h"
#include "support/StandInControl.h"
#include "support/TestPaths.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

// SetUp ends with the traced main menu alone on the stack, the wrapper online and both recordings
// empty, so a test sees just the calls and events it causes itself. TearDown also runs when an
// assertion in SetUp fails.
class SettingsOnMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        StandInControl::UseBuiltLibrary();
        OnlineLibsCBridge::ResetForTests();
        folder = StandInControl::UseFreshDataFolder("gromble-settings-menus");
        // Reachability is asked of the test's own loopback server, so going online doesn't depend
        // on an outside network.
        StandInControl::UseReachabilityUrl(harness.Resources(), server.Url());

        // The player has accepted the consent menu: the (traced) main menu comes first.
        harness.SeedPrefs({{"isShowedConsent", 1}});
        MenuFixtures::PutScreen(harness.Resources(), "UI/Menus/MenuMain", "MenuMain",
                                {{"type", "TraceMenu"}, {"menuType", "MENU_MAIN"}}, false);
        ASSERT_NE(session.Start(), nullptr);
        ui = UIManager::Instance();
        Settle();
        ASSERT_EQ(ui->GetTopMenuType(), MenuScene::MenuType::MENU_MAIN);
        ASSERT_TRUE(StandInControl::LoadScript({{"startDelayMs", 0}}));
        SkerraWrapper::Instance().Start();
        // Online first: the menus hear of a change of the connection too, and that is not under test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The reply takes real time, hence the one-millisecond sleeps, and both updates have to be
        // called by hand because no game frame runs here. The deadline merely ends the loop; the
        // assertion after it tells success from a timeout.
        while (!SkerraWrapper::Instance().IsOnline() && std::chrono::steady_clock::now() < deadline) {
            HTTPUtils::Update();
            SkerraWrapper::Instance().Update(0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(SkerraWrapper::Instance().IsOnline());
        // Cleared last, since starting the session and going online can themselves leave calls and
        // events behind.
        MenuTrace::Clear();
        harness.Events().Clear();
    }

    void TearDown() override {
        StandInControl::Reset();
        SkerraWrapper::ResetForTests();
        OnlineLibsCBridge::ResetForTests();
        engine::Files::ResetForTests();
        // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
        // fail the test.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // A failed assertion leaves only this helper, not the test that called it; the test then goes
    // on with the failure recorded.
    void Settle() { ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsInTransition(); }, 300)); }

    // The account service hands over a campaign text; the framework's next tick delivers it.
    void Deliver(const nlohmann::json& campaign) {
        ASSERT_TRUE(StandInControl::ScheduleCallback({{"callback", "GetCrmConfig"}, {"response", campaign.dump()}}));
        for (int tick = 0; tick < 3; ++tick) SkerraWrapper::Instance().Update(0.05f);
        ASSERT_EQ(SkerraWrapper::Instance().GetGameCampaignStatus(), SkerraWrapper::ACTION_RESULT::SUCCESSFUL);
    }

    // Counts since the last MenuTrace::Clear, so callers clear the trace just before the action
    // they want to measure.
    static int MainMenuRefreshes() {
        int refreshes = 0;
        for (const std::string& call : MenuTrace::Names()) refreshes += call == "MenuMain.RefreshUI" ? 1 : 0;
        return refreshes;
    }

    // The session is built from the harness and so must be declared after it; members are
    // destroyed in reverse order, which ends the session first.
    HeadlessHarness harness;
    GameSession session{harness};
    LoopbackServer server;
    std::filesystem::path folder;
    UIManager* ui = nullptr;
};

TEST_F(SettingsOnMenusTest, AChangedCrossPromotionSwitchRefreshesTheMainMenuWhenItIsOnTop) {
    struct Step {
        const char* what;
        nlohmann::json campaign;
        bool coveredByAPopup;
        int refreshes;
    };
    // The steps form a chain, each starting from the switch the one before left. The fifth leaves
    // it on while covered, which makes the last a real change and worth one refresh.
    const Step steps[] = {
        {"off to off", {{"enable_IGP", false}}, false, 0},
        {"off to on", {{"enable_IGP", true}}, false, 1},
        {"on to on", {{"enable_IGP", true}, {"disable_ads", true}}, false, 0},
        {"on to off under a popup", {{"enable_IGP", false}}, true, 0},
        {"off to on under a popup", {{"enable_IGP", true}}, true, 0},
        {"on to off", {{"enable_IGP", false}}, false, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.coveredByAPopup) {
            ASSERT_NE(ui->PushPopup(PopupScene::PopupType::POPUP_OK), nullptr);
            Settle();
        }
        // Cleared after the popup has settled, so that nothing its opening caused is counted.
        MenuTrace::Clear();
        Deliver(step.campaign);
        EXPECT_EQ(GameSettingMgr::Instance().IsEnableIGP(), step.campaign.value("enable_IGP", false));
        EXPECT_EQ(MainMenuRefreshes(), step.refreshes);
        if (step.coveredByAPopup) {
            ui->PopMenu();
            Settle();
        }
    }
}

// The first two requests must leave the menu log empty and the third must push the popup. Settling
// before each check gives a push time to show up.
TEST_F(SettingsOnMenusTest, WithoutThePlatformsDialogTheRatingRequestPushesOurPopup) {
    GameSave& save = GameSave::Instance();
    ASSERT_TRUE(save.FirstRatePopup());
    RateGameMgr& rating = RateGameMgr::Instance();
    rating.ShowRateGamePopup(false);
    rating.ShowRateGamePopup(false);
    Settle();
    EXPECT_TRUE(harness.Events().Details(engine::EventLog::MENU).empty());

    rating.ShowRateGamePopup(false);
    Settle();
    EXPECT_EQ(ui->GetTopPopupType(), PopupScene::PopupType::POPUP_RATEGAME);
    EXPECT_EQ(harness.Events().Details(engine::EventLog::MENU), std::vector<std::string>{"push PopupRateGame"});
    EXPECT_TRUE(StandInControl::Calls("OLCB_ShowGameReview").empty());
    EXPECT_TRUE(rating.IsSameDay());
}

}  // namespace
}  // namespace gromble::test
