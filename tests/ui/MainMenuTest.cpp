// The main menu on the real game scene: the hero carousel, the hero button, the tutorial gate, play and the exit
// question.

#include "ui/RunMenusFixture.h"

#include "engine/ui/Image.h"
#include "progression/GameSave.h"
#include "ui/MenuMain.h"

namespace gromble::test {
namespace {

constexpr const char* MAIN = "UI/Menus/MenuMain/";

// Every test starts between runs, with the main menu alone on the stack and an empty event log.
// Tests that change what the menu reads when it opens call Reopen again.
class MainMenuTest : public RunMenusTest {
protected:
    void SetUp() override {
        RunMenusTest::SetUp();
        if (HasFatalFailure()) return;
        GameTestPeer::SetPlayer(*game, nullptr);  // between runs
        // Has to come before Reopen, so that the menu opens without the hero chosen in an earlier
        // test.
        MenuMain::ResetForTests();
        Reopen();
    }
    void TearDown() override {
        MenuMain::ResetForTests();
        RunMenusTest::TearDown();
    }
    // The main menu alone on the stack, opened anew.
    void Reopen() {
        // A change of menu that is still under way has to finish before the stack is emptied.
        Settle();
        ui->PopAllMenu([this] { ui->PushMenu(Type::MENU_MAIN); });
        ASSERT_TRUE(FramesUntil([this] { return ui->GetTopMenuType() == Type::MENU_MAIN && !ui->IsInTransition(); }));
        menu = dynamic_cast<MenuMain*>(ui->GetTopMenu());
        ASSERT_NE(menu, nullptr);
        // Drops the sounds and events of the opening itself, so a test counts only what follows.
        harness.Events().Clear();
    }
    void ShowHero(const std::string& hero) {
        // At most one full turn of the carousel: a name that is not in the list ends in the failed
        // assertion below and not in an endless loop.
        for (std::size_t i = 0; i < menu->CharacterList().size() && menu->ShownCharacter() != hero; ++i) {
            menu->ShowNextCharacter();
        }
        ASSERT_EQ(menu->ShownCharacter(), hero);
    }
    static bool Active(const std::string& part) {
        engine::SceneObject* object = engine::SceneObject::Find(MAIN + part);
        return object != nullptr && object->ActiveInHierarchy();
    }

    MenuMain* menu = nullptr;
};

TEST_F(MainMenuTest, SwipesTurnThroughEveryHeroAndWrapAtBothEnds) {
    ASSERT_EQ(menu->CharacterList().size(), 6u);
    EXPECT_EQ(menu->ShownCharacter(), "Commando") << "the shop's first hero before any run";
    EXPECT_EQ(ShownText(std::string(MAIN) + "NameBand/CharacterName"), "COMMANDO");
    EXPECT_EQ(ShownText(std::string(MAIN) + "CharacterOrder"), "1/6");
    using Direction = engine::TouchSynthesizer::Direction;
    // The swipe right from the first hero wraps to the last one, the swipe left wraps back, and
    // the next one moves on to the second.
    const std::pair<Direction, const char*> moves[] = {
        {Direction::RIGHT, "SpartanWarrior"}, {Direction::LEFT, "Commando"}, {Direction::LEFT, "Jedi"}};
    for (const auto& [direction, hero] : moves) {
        SCOPED_TRACE(hero);
        harness.Swipe(direction);
        // The swipe is played over several frames, so the hero is read only after the finger is
        // up.
        ASSERT_TRUE(FramesUntil([this] { return !harness.GesturesPlaying(); }));
        Frames(2);
        EXPECT_EQ(menu->ShownCharacter(), hero);
    }
    // The band shows a display name, which for this hero differs from the name used in the code.
    EXPECT_EQ(ShownText(std::string(MAIN) + "NameBand/CharacterName"), "STAR KNIGHT");
}

TEST_F(MainMenuTest, TheHeroButtonPlaysBuysSharesOrClaimsAndBuysAtExactlyThePrice) {
    using Button = MenuMain::ButtonType;
    struct Case {
        const char* hero;
        int balance;
        Button type;
        bool grey;
    };
    // The cases share one save, so their order counts: the purchase at 5000 unlocks the hero for
    // good, and the try with 4999 has to come before it.
    const Case cases[] = {
        {"Commando", 0, Button::PLAY, false},  {"Jedi", 4999, Button::BUY, true}, {"Jedi", 5000, Button::BUY, false},
        {"KillBill", 0, Button::CLAIM, false}, {"Agent", 0, Button::SHARE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hero) + " " + std::to_string(c.balance));
        GameSave::Instance().SetMedalAmount(c.balance);
        ShowHero(c.hero);
        ui->RefreshUI();  // as the menu stack asks when the balance changes
        EXPECT_EQ(menu->GetButtonType(), c.type);
        EXPECT_EQ(Active("ButtonPlay"), c.type == Button::PLAY);
        EXPECT_EQ(Active("ButtonBuy"), c.type == Button::BUY);
        EXPECT_EQ(Active("ShareBoard"), c.type == Button::SHARE);
        EXPECT_EQ(Active("ButtonClaim"), c.type == Button::CLAIM);
        if (c.type != Button::BUY) continue;
        EXPECT_EQ(ShownText(std::string(MAIN) + "ButtonBuy/Price"), "5,000");
        auto* image = engine::SceneObject::Find(std::string(MAIN) + "ButtonBuy/ButtonBuyImage")->GetComponent<engine::Image>();
        // A material on the image is what makes the button grey; at the normal look there is none.
        EXPECT_EQ(image->material != nullptr, c.grey);
        // The grey button can still be pressed, but it leads to a message and not to a purchase.
        ASSERT_TRUE(Press(std::string(MAIN) + "ButtonBuy"));
        Settle();
        if (c.grey) {
            EXPECT_EQ(ui->GetTopPopupType(), PopupScene::PopupType::POPUP_OK) << "not enough medals";
            EXPECT_FALSE(GameSave::Instance().IsCharacterUnlocked(c.hero));
            BackKey();
        } else {
            EXPECT_TRUE(GameSave::Instance().IsCharacterUnlocked(c.hero));
            // 5000 - 5000 leaves nothing, so a balance equal to the price is enough.
            EXPECT_EQ(GameSave::Instance().MedalAmount(), 0);
            EXPECT_EQ(menu->GetButtonType(), Button::PLAY);
            // Buying leaves the carousel where it was, on the second of six heroes.
            EXPECT_EQ(ShownText(std::string(MAIN) + "CharacterOrder"), "2/6");
        }
    }
}

TEST_F(MainMenuTest, BeforeTheBasicTutorialEndsTheRewardsAndTheAdvertisingStayAway) {
    for (const bool tutorialDone : {false, true}) {
        SCOPED_TRACE(tutorialDone);
        GameTestPeer::SetTutorialStep(*game, tutorialDone ? 1 : 0);
        // The step is set first, so that the menu opens with it. Reopening also empties the log,
        // which keeps the first round's events out of the second.
        Reopen();
        Frames(10);
        EXPECT_EQ(Active("RightMenu/DailyRewardCountDown"), tutorialDone);
        EXPECT_EQ(Active("RightMenu/FreeRewardCountDown"), tutorialDone);
        ASSERT_TRUE(Press(std::string(MAIN) + "ButtonPlay"));
        // Events are read only when the menu has gone and its transition is over, so those sent on
        // the way into the run are included.
        ASSERT_TRUE(FramesUntil([this] { return !ui->IsMenuOnScreen() && !ui->IsInTransition(); }));
        const Strings pointcuts = Pointcuts();
        EXPECT_EQ(CountOf(pointcuts, "enter_section_action_phase"), tutorialDone ? 1 : 0);
        EXPECT_EQ(CountOf(pointcuts, REVIVE_VIDEO), tutorialDone ? 1 : 0) << "a revive video is fetched for the run";
    }
}

TEST_F(MainMenuTest, BackAsksBeforeLeavingAndPlayWaitsForWhatLiesAbove) {
    BackKey();
    ASSERT_EQ(ui->GetTopPopupType(), PopupScene::PopupType::POPUP_QUESTION);
    EXPECT_EQ(ShownText("UI/Menus/PopupQuestion/Content"), "Do you really want to leave the game?");
    // Called directly, because the question covers the button and a press on the screen would not
    // test the menu's own check.
    menu->OnPlayPressed();
    Frames(2);
    // The main menu and the question are both still there; had play gone ahead, the stack would
    // have changed.
    EXPECT_EQ(ui->MenuStack().size(), 2u) << "play is ignored under the question";
    ASSERT_TRUE(Press("UI/Menus/PopupQuestion/ButtonClose"));
    Settle();
    EXPECT_EQ(ui->GetTopMenuType(), Type::MENU_MAIN);
}

}  // namespace
}  // namespace gromble::test
