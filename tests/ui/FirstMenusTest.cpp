// The consent menu and the age gate on the real game scene and their own templates, and the rule that keeps
// the cheat menu out of a normal build.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "progression/TrackingEvents.h"
#include "support/CapturedLog.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/StandInControl.h"
#include "support/UIDriver.h"
#include "ui/MenuAgeGate.h"
#include "ui/MenuCheat.h"
#include "ui/MenuConsent.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

using MenuType = MenuScene::MenuType;

// Runs one game session on a headless harness. A test calls Start first, since ui stays null until
// then and Settle and Top both go through it.
class FirstMenusTest : public ::testing::Test {
protected:
    // A fresh install by default: the consent menu comes first.
    void Start(bool consented = false) {
        // Seeded before the session starts, so that the game finds the consent already stored and
        // opens past the consent menu.
        if (consented) harness.SeedPrefs({{"isShowedConsent", 1}});
        ASSERT_NE(session.Start(), nullptr);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(Settle());
    }
    // True once a menu is up and no transition runs; the wait gives up at 300. Presses and stack
    // checks come after this, when the menus have stopped changing.
    bool Settle() {
        return harness.RunUntil([this] { return ui->IsMenuOnScreen() && !ui->IsInTransition(); }, 300);
    }
    template <class T>
    T* Top() const {
        return dynamic_cast<T*>(ui->GetTopMenu());
    }

    // Declared before session, which is built on it: members are destroyed in reverse, so the
    // harness goes last.
    HeadlessHarness harness;
    GameSession session{harness};
    UIManager* ui = nullptr;
};

TEST_F(FirstMenusTest, AcceptingTheConsentStoresItAndReachesTheMainMenuUnderOneLoadingIndicator) {
    Start();
    auto* consent = Top<MenuConsent>();
    ASSERT_NE(consent, nullptr);

    ASSERT_TRUE(PressUI(harness, "UI/Menus/MenuConsent/ButtonAccept"));
    // A second accept in the same moment (a double tap) starts nothing more.
    consent->OnAcceptPressed();
    EXPECT_EQ(engine::Prefs::GetInt(MenuConsent::CONSENT_KEY), 1);
    EXPECT_EQ(harness.PrefsValues().count(MenuConsent::CONSENT_KEY), 1u) << "written through to the store";

    // Set if the count is zero at a check made before the main menu is up and settled. The wait
    // itself ends only when the menu is open and the count is back to zero, so a gap between two
    // loading waits would show here rather than pass unnoticed.
    bool downEarly = false;
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            const bool mainUp = ui->GetTopMenuType() == MenuType::MENU_MAIN && !ui->IsInTransition();
            if (!mainUp && ui->GetLoadingCount() == 0) downEarly = true;
            return mainUp && ui->GetLoadingCount() == 0;
        },
        300));
    EXPECT_FALSE(downEarly) << "the loading indicator stays up from the press until the main menu is open";
    // One entry means the main menu took the consent menu's place and the second accept did not
    // stack another.
    EXPECT_EQ(ui->MenuStack().size(), 1u);
    // Thirty more frames give a late change of the count, such as an unpaired one from the second
    // accept, time to show.
    harness.RunFrames(30);
    EXPECT_EQ(ui->GetLoadingCount(), 0) << "no wait left counted";

    // The next start of the game opens on the main menu.
    ui->PopAllMenu();
    // The old menus must be gone before StartGame, or Settle could return at once on a menu that
    // was already up.
    ASSERT_TRUE(harness.RunUntil([this] { return !ui->IsMenuOnScreen() && !ui->IsInTransition(); }, 300));
    ui->StartGame();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ui->GetTopMenuType(), MenuType::MENU_MAIN);
}

TEST_F(FirstMenusTest, TheConsentMenuStaysOnTheBackKeyAndOfflineLinksShowTheNoInternetDialog) {
    Start();
    // Counted before and compared as a difference, so calls made while starting do not matter.
    const auto before = StandInControl::Calls("OLCB_ShowCannotGoBack").size();
    Top<MenuConsent>()->OnBackPressed();
    EXPECT_EQ(StandInControl::Calls("OLCB_ShowCannotGoBack").size(), before + 1);
    // The same refusal through the real key: down for one frame, then ten more in which a wrongly
    // closed menu would show.
    engine::Input::PressKey(engine::Key::BACK);
    harness.RunFrames(1);
    engine::Input::ReleaseKey(engine::Key::BACK);
    harness.RunFrames(10);
    EXPECT_EQ(ui->GetTopMenuType(), MenuType::MENU_CONSENT);
    EXPECT_EQ(ui->MenuStack().size(), 1u);

    // The tests' library is offline.
    ASSERT_TRUE(PressUI(harness, "UI/Menus/MenuConsent/ButtonPolicy"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ui->GetTopPopupType(), PopupScene::PopupType::POPUP_OK);
    EXPECT_EQ(ui->MenuStack().front().menuScene->GetMenuType(), MenuType::MENU_CONSENT);
    EXPECT_FALSE(engine::Prefs::HasKey(MenuConsent::CONSENT_KEY));
}

TEST_F(FirstMenusTest, TheAgeFieldShowsItsCheckmarkOnlyForAPositiveWholeNumber) {
    struct Case {
        const char* typed;
        bool valid;
    };
    // The field takes digits only: "12a" keeps "12" and "abc" nothing.
    const Case cases[] = {{"7", true}, {"", false}, {"0", false}, {"-3", false}, {"abc", false}, {"12a", true},
                          {"120", true}};
    Start(true);
    ASSERT_NE(ui->PushMenu(MenuType::MENU_AGE_GATE), nullptr);
    ASSERT_TRUE(Settle());
    engine::SceneObject* gate = engine::SceneObject::Find("UI/Menus/MenuAgeGate");
    ASSERT_NE(gate, nullptr);
    auto* field = gate->FindDeep("m_inputAge")->GetComponent<engine::InputField>();
    engine::SceneObject* checkmark = gate->FindDeep("m_ageCheckmark");
    EXPECT_FALSE(checkmark->ActiveSelf()) << "hidden when the menu starts";
    auto* menu = gate->GetComponent<MenuAgeGate>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetText(c.typed);
        // A direct call stands in for the end of editing. The "-3" case shows that the minus is
        // not dropped on the way: as 3 it would earn the checkmark.
        menu->OnAgeValueEndEdit();
        EXPECT_EQ(checkmark->ActiveSelf(), c.valid);
    }
    // The rule holds for whatever text reaches it.
    EXPECT_EQ(MenuAgeGate::ParseAge("12a"), std::nullopt);
    EXPECT_EQ(MenuAgeGate::ParseAge(""), std::nullopt);
    // Parsing turns away text that is not a whole number but lets a negative one through; the rule
    // that an age is positive is applied apart from it.
    EXPECT_EQ(MenuAgeGate::ParseAge("-3"), -3);
}

TEST(AgeGateAcceptTest, BadEntriesAreRefusedAndAValidOneIsSentWithoutBeingLogged) {
    struct Case {
        const char* name;
        const char* age;
        bool male, female;
        bool accepted;
        // Read only for accepted cases: 1 expects the male value and anything else the female one,
        // so refused rows hold 0.
        int genderCode;
    };
    const Case cases[] = {
        {"empty", "", true, false, false, 0},      {"zero", "0", true, false, false, 0},
        {"negative", "-3", false, true, false, 0}, {"no gender", "12", false, false, false, 0},
        {"male", "87", true, false, true, 1},      {"both on: male first", "87", true, true, true, 1},
        {"female", "87", false, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness and session for each row keep an earlier row's menus and dialog out of the
        // next.
        HeadlessHarness localHarness;
        GameSession localSession{localHarness};
        localHarness.SeedPrefs({{"isShowedConsent", 1}});
        ASSERT_NE(localSession.Start(), nullptr);
        UIManager* manager = UIManager::Instance();
        auto settle = [&] {
            return localHarness.RunUntil([&] { return manager->IsMenuOnScreen() && !manager->IsInTransition(); }, 300);
        };
        ASSERT_TRUE(settle());
        ASSERT_NE(manager->PushMenu(MenuType::MENU_AGE_GATE), nullptr);
        ASSERT_TRUE(settle());
        engine::SceneObject* gate = engine::SceneObject::Find("UI/Menus/MenuAgeGate");
        ASSERT_NE(gate, nullptr);
        gate->FindDeep("m_inputAge")->GetComponent<engine::InputField>()->SetText(c.age);
        gate->FindDeep("m_genderMale")->GetComponent<engine::Toggle>()->SetIsOn(c.male);
        gate->FindDeep("m_genderFemale")->GetComponent<engine::Toggle>()->SetIsOn(c.female);
        // Drops events sent during startup, leaving only those that follow the accept.
        StandInControl::ClearJournal();
        {
            // The log is captured just for the accept and five frames after it. The rows with 87
            // give this check its force; the others never enter that number.
            CapturedLog log;
            gate->GetComponent<MenuAgeGate>()->OnAcceptPressed();
            localHarness.RunFrames(5);
            EXPECT_FALSE(log.HasLineWith({"87"})) << "the age is personal data";
        }
        ASSERT_TRUE(settle());
        std::vector<nlohmann::ordered_json> demographics;
        for (const auto& event : StandInControl::SentTrackingEvents()) {
            if (event["type"] == TrackingEvents::TRACKING_EVENTS_USER_DEMOGRAPHICS_INFO) demographics.push_back(event);
        }
        if (!c.accepted) {
            EXPECT_EQ(manager->GetTopPopupType(), PopupScene::PopupType::POPUP_OK) << "the error dialog";
            EXPECT_TRUE(demographics.empty());
            continue;
        }
        ASSERT_EQ(demographics.size(), 1u);
        EXPECT_EQ(demographics[0]["data"]["user_age"], 87);
        EXPECT_EQ(demographics[0]["data"]["user_gender"],
                  c.genderCode == 1 ? TrackingEvents::TRACKING_USER_GENDER_MALE
                                    : TrackingEvents::TRACKING_USER_GENDER_FEMALE);
        // Acceptance ends on the main menu with no loading counted, and the gate's object can no
        // longer be found.
        ASSERT_TRUE(localHarness.RunUntil(
            [&] { return manager->GetTopMenuType() == MenuType::MENU_MAIN && manager->GetLoadingCount() == 0; }, 300));
        EXPECT_EQ(engine::SceneObject::Find("UI/Menus/MenuAgeGate"), nullptr);
    }
}

TEST_F(FirstMenusTest, ANormalBuildHasNoCheatMenuAndNoKeyOpensIt) {
    Start(true);
    harness.RunFrames(5);
#if GROMBLE_CHEATS
    GTEST_SKIP() << "a build with the cheat menu";
#else
    // Compared at the end, so that neither the direct push nor the MENU key may leave an entry
    // behind.
    const std::size_t before = ui->MenuStack().size();
    EXPECT_EQ(ui->PushMenu(MenuType::MENU_CHEAT), nullptr);
    engine::Input::PressKey(engine::Key::MENU);
    harness.RunFrames(1);
    engine::Input::ReleaseKey(engine::Key::MENU);
    harness.RunFrames(30);
    EXPECT_EQ(ui->MenuStack().size(), before);
    EXPECT_NE(ui->GetTopMenuType(), MenuType::MENU_CHEAT);
#endif
}

// Builds the groups by hand, without the game scene. The last two children act as switches by
// position: index 2 unfolds, index 3 folds, and those before them are the controls.
TEST(MenuCheatGroups, AGroupUnfoldsItsControlsAndSwapsItsTwoSwitches) {
    HeadlessHarness harness;
    engine::SceneObject* root = engine::SceneObject::Create("Cheat");
    engine::SceneObject* group = engine::SceneObject::Create("Group", root);
    for (const char* name : {"Medals", "Boosters", "Unfold", "Fold"}) engine::SceneObject::Create(name, group);
    engine::SceneObject* small = engine::SceneObject::Create("Small", root);
    engine::SceneObject::Create("Only", small);
    auto* cheat = root->AddComponent<MenuCheat>();
    cheat->SetGroupObjects({group, small});
    auto shown = [&] {
        std::vector<bool> out;
        for (std::size_t i = 0; i < group->ChildCount(); ++i) out.push_back(group->Child(i)->ActiveSelf());
        return out;
    };
    cheat->ShowGroup(0);
    // Unfolded, both controls and Fold are on and Unfold is off; HideGroup turns all four round.
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, true}));
    cheat->HideGroup(0);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
    // Out of range, or a group too small to have its switches: nothing moves.
    cheat->ShowGroup(2);
    // Two groups are set, so 2 and -1 lie outside 0..1, while group 1 has one child where two
    // switches are needed.
    cheat->ShowGroup(-1);
    cheat->ShowGroup(1);
    EXPECT_TRUE(small->Child(0)->ActiveSelf());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
    root->Destroy();
}

}  // namespace
}  // namespace gromble::test
