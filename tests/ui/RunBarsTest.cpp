// The heads-up display's run bars (distance, pause, lives, dash bar) belong to a run: the first start's consent,
// which stands for the whole game, shows none of them, and neither does the way from it to the main menu.

#include <gtest/gtest.h>

#include "core/Game.h"
#include "engine/scene/SceneObject.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/UIDriver.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using MenuType = MenuScene::MenuType;

// False means either that no object has this path or that it, or a parent, is switched off. A
// mistyped path would therefore look hidden, so the tests also expect both bars to be shown at
// some point.
bool Shown(const char* path) {
    const engine::SceneObject* object = engine::SceneObject::Find(path);
    return object != nullptr && object->ActiveInHierarchy();
}

constexpr const char* TOP = "UI/Back/HUD/TopBar";
constexpr const char* BOTTOM = "UI/Back/HUD/BottomBar";

class RunBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(session.Start(), nullptr);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        // The consent has to be open and its transition over before a test presses anything; 300
        // frames is the limit.
        ASSERT_TRUE(harness.RunUntil([this] { return ui->IsMenuOnScreen() && !ui->IsInTransition(); }, 300));
        ASSERT_EQ(ui->GetTopMenuType(), MenuType::MENU_CONSENT);
    }

    HeadlessHarness harness;
    // The session takes a reference to the harness, so the harness must be declared first.
    GameSession session{harness};
    UIManager* ui = nullptr;
};

TEST_F(RunBarsTest, TheConsentAndTheWayToTheMainMenuShowNoRunBarsAndARunShowsThem) {
    EXPECT_FALSE(Shown(TOP));
    EXPECT_FALSE(Shown(BOTTOM));

    ASSERT_TRUE(PressUI(harness, "UI/Menus/MenuConsent/ButtonAccept"));
    bool barsOnTheWay = false;
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            // The condition is polled while the frames run, so it also remembers a bar that
            // appears for a moment and is gone again by the time the main menu stands.
            barsOnTheWay = barsOnTheWay || Shown(TOP) || Shown(BOTTOM);
            return ui->GetTopMenuType() == MenuType::MENU_MAIN && !ui->IsInTransition();
        },
        300));
    EXPECT_FALSE(barsOnTheWay);
    EXPECT_FALSE(Shown(TOP));
    EXPECT_TRUE(Shown("UI/Front/TopBarPurchase")) << "the main menu shows the medal balance instead";

    ui->PopAllMenu();
    ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsMenuOnScreen() && !ui->IsInTransition(); }, 300));
    // The run starts only after the menus have closed and the transition has ended.
    Game::Instance()->StartRun();
    harness.RunFrames(2);
    EXPECT_TRUE(Shown(TOP));
}

TEST_F(RunBarsTest, ConsentClosedWithoutTheMainMenuLeavesTheBarsAsTheyWere) {
    // Here the consent goes without a press on its button and without a main menu following.
    ui->PopAllMenu();
    ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsMenuOnScreen() && !ui->IsInTransition(); }, 300));
    EXPECT_TRUE(Shown(TOP));
    EXPECT_TRUE(Shown(BOTTOM));
}

}  // namespace
}  // namespace gromble::test
