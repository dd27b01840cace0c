// The hero menu on the real game scene: its icons in shop order, the hero it displays and on which layer, and
// buying a hero with medals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "progression/GameSave.h"
#include "progression/ShopMgr.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/UIDriver.h"
#include "ui/MenuCharacter.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

// Starts a real game session with the consent preference already seeded, closes whatever menus it
// opened and pushes the hero menu, so each test begins with that menu settled on top of the stack.
// The tests then choose heroes through the icons or the menu itself and compare three views of the
// result: the menu's own state, the objects in its scene tree, and the shop and save singletons.
// SetUp depends on its order, since the stack must be empty before the push and the transition
// over before the top menu is read.
class MenuCharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.SeedPrefs({{"isShowedConsent", 1}});
        ASSERT_NE(session.Start(), nullptr);
        ui = UIManager::Instance();
        ASSERT_TRUE(session.CloseMenus());
        ASSERT_NE(ui->PushMenu(MenuScene::MenuType::MENU_CHARACTER), nullptr);
        ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsInTransition(); }, 300));
        menu = dynamic_cast<MenuCharacter*>(ui->GetTopMenu());
        ASSERT_NE(menu, nullptr);
    }

    std::vector<CharacterSelectIcon*> Icons() const {
        return menu->Owner().GetComponentsInChildren<CharacterSelectIcon>(true);
    }
    // Collects the names of all lit icons, so comparing with a one-name list proves both that the
    // chosen icon is lit and that no other is. An icon without a highlight object counts as unlit.
    std::vector<std::string> Highlighted() const {
        std::vector<std::string> names;
        for (CharacterSelectIcon* icon : Icons()) {
            if (icon->Hightlight() != nullptr && icon->Hightlight()->ActiveSelf()) names.push_back(icon->GetCharacterName());
        }
        return names;
    }
    // Walks the whole subtree and stops at the first node on another layer, so one stray part at
    // any depth fails the hero.
    static bool AllOnLayer(const engine::SceneObject& node, int layer) {
        if (node.Layer() != layer) return false;
        for (std::size_t i = 0; i < node.ChildCount(); ++i) {
            if (!AllOnLayer(*node.Child(i), layer)) return false;
        }
        return true;
    }

    // The session is built from the harness, so the harness must stay declared before it;
    // destruction then runs in the opposite order.
    HeadlessHarness harness;
    GameSession session{harness};
    UIManager* ui = nullptr;
    MenuCharacter* menu = nullptr;
};

TEST_F(MenuCharacterTest, IconsFollowTheShopAndTheChosenHeroStandsOnTheHeroMenusLayer) {
    std::vector<std::string> shop;
    ShopMgr::Instance().GetAllCharacter(shop);
    std::vector<std::string> shown;
    for (CharacterSelectIcon* icon : Icons()) shown.push_back(icon->GetCharacterName());
    EXPECT_EQ(shown, shop);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "Commando");

    struct Step {
        const char* pressed;
        bool newHero;  // the displayed hero is made again
    };
    // Covers both outcomes twice: pressing the hero already displayed must keep his object (first
    // and third step), and changing to the other must replace it (second and fourth).
    const Step steps[] = {{"Commando", false}, {"Jedi", true}, {"Jedi", false}, {"Commando", true}};
    EXPECT_EQ(menu->CurrentSelectCharacter(), "Commando");
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"Commando"});
    const int layer = engine::Layers::NameToLayer(MenuCharacter::DISPLAY_LAYER);
    ASSERT_GE(layer, 0);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pressed);
        // Kept only to compare addresses later; once a new hero is made, this pointer must not be
        // followed.
        engine::SceneObject* before = menu->DisplayCharacter();
        ASSERT_NE(before, nullptr);
        for (CharacterSelectIcon* icon : Icons()) {
            if (icon->GetCharacterName() == step.pressed) icon->OnCharacterSelected();
        }
        harness.RunFrames(1);
        engine::SceneObject* hero = menu->DisplayCharacter();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero != before, step.newHero);
        EXPECT_EQ(menu->CurrentSelectCharacter(), step.pressed);
        EXPECT_EQ(Highlighted(), std::vector<std::string>{step.pressed});
        EXPECT_TRUE(AllOnLayer(*hero, layer)) << "the menu's own camera draws him, and no other";
        EXPECT_EQ(ShownText(menu->Owner().Path() + "/CharacterName"),
                  std::string(step.pressed) == "Jedi" ? "JEDI" : "COMMANDO");
    }
    // Every icon of the shipped menu has its picture; one without stays usable, only blank.
    for (CharacterSelectIcon* icon : Icons()) EXPECT_NE(icon->CharacterImage()->sprite, nullptr);
    Icons().back()->Init("Stranger", nullptr);
    EXPECT_FALSE(Icons().back()->CharacterImage()->IsEnabled());
    EXPECT_EQ(Icons().back()->GetCharacterName(), "Stranger");
}

// Tests both sides of the price boundary. With a price of 500, for example, a balance of 499 is
// refused and stays 499, while 500 unlocks the hero and leaves 0.
TEST_F(MenuCharacterTest, AHeroIsBoughtWithExactlyHisPriceAndNotWithAMedalLess) {
    const ShopMgr::ShopCharacterInfo* jedi = ShopMgr::Instance().GetShopCharacterByName("Jedi");
    ASSERT_NE(jedi, nullptr);
    const int price = jedi->UnlockPrice();
    GameSave& save = GameSave::Instance();
    ASSERT_FALSE(save.IsCharacterUnlocked("Jedi"));
    menu->SelectCharacter("Jedi");
    engine::SceneObject* buy = menu->Owner().FindDeep("ButtonBuy");
    engine::SceneObject* play = menu->Owner().FindDeep("ButtonPlay");
    EXPECT_TRUE(buy->ActiveSelf());
    EXPECT_FALSE(play->ActiveSelf());
    EXPECT_EQ(ShownText(buy->Path() + "/Label"), std::to_string(price));

    save.SetMedalAmount(price - 1);
    menu->OnBuyButtonPressed();
    EXPECT_FALSE(save.IsCharacterUnlocked("Jedi"));
    EXPECT_EQ(save.MedalAmount(), price - 1);
    EXPECT_EQ(ui->GetTopMenuType(), MenuScene::MenuType::MENU_CHARACTER) << "no dialog for a short balance";
    // A stack of one proves that the refusal pushed nothing over the hero menu.
    EXPECT_EQ(ui->MenuStack().size(), 1u);

    save.SetMedalAmount(price);
    menu->OnBuyButtonPressed();
    EXPECT_TRUE(save.IsCharacterUnlocked("Jedi"));
    EXPECT_EQ(save.MedalAmount(), 0);
    EXPECT_FALSE(buy->ActiveSelf());
    EXPECT_TRUE(play->ActiveSelf());
}

}  // namespace
}  // namespace gromble::test
