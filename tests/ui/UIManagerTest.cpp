/*
 * Exercises the UI manager against a game session built anew for each test. Tests that need
 * screens of their own put JSON templates into the harness's resource store first, then call the
 * manager, and read the outcome from scene objects looked up by path such as UI/Back. Opening and
 * closing a screen takes frames, so a test runs the harness until the manager is no longer in
 * transition before it looks at the result or starts the next step.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/UIDriver.h"
#include "ui/UIElement.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

// The game scene's UI manager, with screen templates of the test's own put over the game's data.
class UIManagerTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the bodies use ui without checking
    // it again.
    void SetUp() override {
        ASSERT_NE(session.Build(), nullptr);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
    }

    // Declared before session, which is built from it; members are destroyed in reverse, so the
    // harness outlives the session.
    HeadlessHarness harness;
    GameSession session{harness};
    // Borrowed from the singleton for the length of one test; the fixture does not delete it.
    UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, ElementsAreMadeFromTheirTemplatesUnderTheirLayer) {
    harness.Resources().Put("UI/Badge.json", R"({"$type": "Template", "root": {"name": "Badge",
        "components": [{"type": "UIElement"}]}})");
    UIElement* first = ui->AddUIElement("UI/Badge", UIManager::ElementLayer::OVERLAY);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Parent(), engine::SceneObject::Find("UI/Overlay"));

    // Each call makes a copy of its own; a cleared path is loaded again on the next call.
    UIElement* second = ui->AddUIElement("UI/Badge", UIManager::ElementLayer::BACK);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Owner().Parent(), engine::SceneObject::Find("UI/Back"));
    // The JSON is still in the store, so dropping the loaded template costs the next call a reload
    // and not the element.
    ui->ClearTemplate("UI/Badge");
    EXPECT_NE(ui->AddUIElement("UI/Badge", UIManager::ElementLayer::FRONT), nullptr);

    // Two ways to get null: no template under the path, and a template whose root carries no
    // UIElement.
    EXPECT_EQ(ui->AddUIElement("UI/Nowhere", UIManager::ElementLayer::FRONT), nullptr);
    harness.Resources().Put("UI/Plain.json", R"({"$type": "Template", "root": {"name": "Plain"}})");
    EXPECT_EQ(ui->AddUIElement("UI/Plain", UIManager::ElementLayer::FRONT), nullptr) << "a template without element";
}

TEST_F(UIManagerTest, TheHudIsLoadedOnceAndItsForwardersWaitForIt) {
    // Before the HUD exists its forwarders do nothing, and its panels read as off.
    ui->SetMyBestScorePanelActive(true);
    ui->UpdateMyBestScorePanel(120);
    EXPECT_FALSE(ui->GetHudPanels().myBestScoreActive);
    ui->SetActiveHUD(false);

    ui->LoadHUD();
    HUDMgr* hud = ui->GetHUD();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->Owner().Parent(), engine::SceneObject::Find("UI/Back"));
    ui->LoadHUD();
    EXPECT_EQ(ui->GetHUD(), hud) << "a second load keeps the first";
    // Counting children catches a second HUD object that GetHUD alone would hide by still
    // returning the first.
    EXPECT_EQ(engine::SceneObject::Find("UI/Back")->ChildCount(), 1u);

    ui->SetMyBestScorePanelActive(true);
    ui->UpdateMyBestScorePanel(120);
    EXPECT_TRUE(ui->GetHudPanels().myBestScoreActive);
    EXPECT_EQ(ui->GetHudPanels().myBestScoreDistance, 120);
    ui->SetActiveHUD(false);
    EXPECT_FALSE(hud->Owner().ActiveSelf());

    // GetHUD is null at once, while the child count under UI/Back is read after one more frame has
    // run.
    ui->UnloadHUD();
    EXPECT_EQ(ui->GetHUD(), nullptr);
    harness.RunFrames(1);
    EXPECT_EQ(engine::SceneObject::Find("UI/Back")->ChildCount(), 0u);
}

// Every screen of the game's tables opens and closes with the game standing still, as the pause menu must: their
// clips run on real time and end the open and the close.
TEST_F(UIManagerTest, EveryMenuAndPopupOfTheGameOpensAndClosesWhileTheGameStandsStill) {
    // Zero must be accepted as a scale; from here on scaled time adds nothing, so a clip that ran
    // on it would leave settle waiting.
    ASSERT_TRUE(engine::Time::SetTimeScale(0.0f));
    // The limit of 120 turns a transition that does not end into a failed assertion instead of an
    // endless loop.
    auto settle = [this] { return harness.RunUntil([this] { return !ui->IsInTransition(); }, 120); };
    // Relies on the menu types running from 0 without gaps to MENU_CONSENT; a type placed after it
    // needs a new upper bound here.
    for (int value = 0; value <= static_cast<int>(MenuScene::MenuType::MENU_CONSENT); ++value) {
        const auto type = static_cast<MenuScene::MenuType>(value);
        SCOPED_TRACE(MenuScene::MenuTypeName(type));
#if !GROMBLE_CHEATS
        // A developer's menu, in no normal build.
        if (type == MenuScene::MenuType::MENU_CHEAT) continue;
#endif
        MenuScene* menu = ui->PushMenu(type);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(settle());
        EXPECT_EQ(ui->GetTopMenuType(), type);
        EXPECT_TRUE(menu->IsMenuShow());
        ui->PopMenu();
        ASSERT_TRUE(settle());
        // Nothing may be left on screen, or the next type would open over the remains of this one.
        EXPECT_FALSE(ui->IsMenuOnScreen());
    }
    for (int value = 0; value <= static_cast<int>(PopupScene::PopupType::POPUP_REWARD); ++value) {
        const auto type = static_cast<PopupScene::PopupType>(value);
        SCOPED_TRACE(PopupScene::PopupTypeName(type));
        ASSERT_NE(ui->PushPopup(type), nullptr);
        ASSERT_TRUE(settle());
        EXPECT_EQ(ui->GetTopPopupType(), type);
        // Popups close through PopMenu too, the same call that closes a menu.
        ui->PopMenu();
        ASSERT_TRUE(settle());
    }
}

TEST_F(UIManagerTest, BoosterAndMissionPicturesAreFoundByTypeAndByExactName) {
    for (const UI_BOOSTER_TYPE type : {UI_BOOSTER_TYPE::SHIELD, UI_BOOSTER_TYPE::HELI, UI_BOOSTER_TYPE::DASH,
                                       UI_BOOSTER_TYPE::DBCOIN, UI_BOOSTER_TYPE::AIRSTRIKE, UI_BOOSTER_TYPE::FULLDASH}) {
        EXPECT_NE(ui->GetBoosterSprite(type), nullptr) << static_cast<int>(type);
    }
    // END marks the end of the booster types and has no picture, so the answer is null and not
    // some default sprite.
    EXPECT_EQ(ui->GetBoosterSprite(UI_BOOSTER_TYPE::END), nullptr);
    EXPECT_NE(ui->GetMissionIconByName("icon_kill"), nullptr);
    // Guards against a lookup that hands out one sprite for every name.
    EXPECT_NE(ui->GetMissionIconByName("icon_kill"), ui->GetMissionIconByName("icon_run"));
    EXPECT_EQ(ui->GetMissionIconByName("Icon_Kill"), nullptr);
    EXPECT_EQ(ui->GetMissionIconByName("icon_kill.png"), nullptr);
}

TEST_F(UIManagerTest, AnOkMessageShowsItsTitleAndTextUntilItIsClosed) {
    ui->ShowOKPopup("Not yet", "Two more runs to go", SoundDefine::UI::NONE);
    ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsInTransition(); }, 120));
    EXPECT_EQ(ui->GetTopPopupType(), PopupScene::PopupType::POPUP_OK);
    EXPECT_EQ(ShownText("UI/Menus/PopupDialog/Title"), "Not yet");
    EXPECT_EQ(ShownText("UI/Menus/PopupDialog/Content"), "Two more runs to go");
    // The press starts the close, so the screen is checked for emptiness after a second wait for
    // the transition.
    EXPECT_TRUE(PressUI(harness, "UI/Menus/PopupDialog/ButtonOK"));
    ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsInTransition(); }, 120));
    EXPECT_FALSE(ui->IsMenuOnScreen());
}

TEST_F(UIManagerTest, TextsNamedWithTheMarkerShowTheirKeysText) {
    // Until a language pack is loaded every key reads as itself, so a localised text shows its key.
    harness.Resources().Put("UI/Labels.json", R"({"$type": "Template", "root": {"name": "Labels",
        "components": [{"type": "UIElement"}], "children": [
          {"name": "txt_loc_play", "components": [{"type": "Text", "text": "?"}]},
          {"name": "title_txt_loc_best", "active": false, "components": [{"type": "Text", "text": "?"}]},
          {"name": "score", "components": [{"type": "Text", "text": "120"}]} ]}})");
    UIElement* labels = ui->AddUIElement("UI/Labels", UIManager::ElementLayer::FRONT);
    ASSERT_NE(labels, nullptr);
    harness.RunFrames(1);
    // Dereferences both lookups unchecked, so each name passed in must be a child of the template
    // that has a Text.
    const auto text = [&](const char* child) {
        return labels->Owner().FindChild(child)->GetComponent<engine::Text>()->GetText();
    };
    // The marker txt_loc_ becomes UI_ and the rest goes to upper case: txt_loc_play gives UI_PLAY,
    // and title_txt_loc_best gives TITLE_UI_BEST.
    EXPECT_EQ(text("txt_loc_play"), "UI_PLAY");
    EXPECT_EQ(text("title_txt_loc_best"), "TITLE_UI_BEST") << "inactive texts too, every marker replaced";
    EXPECT_EQ(text("score"), "120") << "a name without the marker is left alone";
}

}  // namespace
}  // namespace gromble::test
