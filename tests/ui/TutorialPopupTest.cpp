// The tutorial's popups, driven through the script's interface commands as the tutorial manager drives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/TrackingEvents.h"
#include "support/CapturedLog.h"
#include "support/GameSession.h"
#include "support/HeadlessHarness.h"
#include "support/StandInControl.h"
#include "generation/TutorialCommands.h"
#include "generation/TutorialManager.h"
#include "ui/TutorialPopup.h"
#include "ui/UIManager.h"

namespace gromble::test {
namespace {

class TutorialPopupTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(session.Build(), nullptr); }
    // Lets go of the popup while the session and the harness, which are declared before the
    // manager and so outlive it, still exist.
    void TearDown() override { manager.SetUIElement(nullptr); }

    // The words as a script's "ui_command" line would pass them.
    static void UICommand(const std::string& words) {
        // Each command is run once with no time passing, so whatever the popup does at once can be
        // checked without running a frame.
        for (auto& command : TutorialManager::Tokenizer("ui_command " + words)) command->Run(0.0f);
    }
    TutorialPopup* Current() const { return manager.GetUIElement(); }

    std::string TextOf(const char* name) {
        engine::SceneObject* node = manager.GetUIElement()->Owner().FindDeep(name);
        return node != nullptr ? node->GetComponent<engine::Text>()->GetText() : "<none>";
    }
    // Counts the completion events among all those sent so far. The total is not reset between
    // steps, so callers compare it with a count taken earlier.
    static int Completed() {
        int count = 0;
        for (const auto& event : StandInControl::SentTrackingEvents()) {
            if (event["type"] != TrackingEvents::TRACKING_EVENTS_TUTORIAL_INTERACTION) continue;
            if (event["data"]["tutorial_action"] == TrackingEvents::TRACKING_TUTORIAL_ACTION_TUTORIAL_COMPLETED) ++count;
        }
        return count;
    }

    HeadlessHarness harness;
    GameSession session{harness};
    TutorialManager manager;
};

// Until a language pack is loaded a key reads as itself, so each text shows the key it was given.
TEST_F(TutorialPopupTest, EachKindAnswersItsOwnWordsWithTheirOwnCount) {
    struct Case {
        const char* popup;
        const char* words;
        const char* text;   // expected "text" (or the main popup's description), "" when untouched
        const char* text2;  // expected "text2", "" when untouched or absent
    };
    // The popup with one text takes a key alone, so a number in front of the key leaves it
    // untouched. Those with two texts want 0 or 1 and then a key: 2, "one" or a missing number
    // changes neither text. Tabs and repeated spaces separate words just as one space does, and a
    // word after the key is ignored.
    const Case cases[] = {
        {"Tutorial/TutorialTextPopup", "SetText TUTORIAL_TEXT_JUMP", "TUTORIAL_TEXT_JUMP", ""},
        {"Tutorial/TutorialTextPopup", "SetText", "", ""},
        {"Tutorial/TutorialTextPopup", "SetText 0 TUTORIAL_TEXT_JUMP", "", ""},
        {"Tutorial/TutorialTextPopup", "Unknown TUTORIAL_TEXT_JUMP", "", ""},
        {"Tutorial/TutorialText2Popup", "SetText 0 TUTORIAL_TEXT_DASH", "TUTORIAL_TEXT_DASH", ""},
        {"Tutorial/TutorialText2Popup", "SetText\t1   TUTORIAL_TEXT_STEER extra", "", "TUTORIAL_TEXT_STEER"},
        {"Tutorial/TutorialText2Popup", "SetText 2 TUTORIAL_TEXT_DASH", "", ""},
        {"Tutorial/TutorialText2Popup", "SetText one TUTORIAL_TEXT_DASH", "", ""},
        {"Tutorial/TutorialText2Popup", "SetText TUTORIAL_TEXT_DASH", "", ""},
        {"Tutorial/TutorialFrenzyPopup", "SetText 1 TUTORIAL_TEXT_FRENZY", "", "TUTORIAL_TEXT_FRENZY"},
        {"Tutorial/TutorialFrenzyPopup", "ShowAnim", "", ""},
        {"Tutorial/TutorialMainPopup", "ShowTutorial TUTORIAL_TEXT_SLAM", "TUTORIAL_TEXT_SLAM", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + ": " + c.words);
        // A new popup for each case, so that a text set by the case before cannot pass for this
        // one's.
        manager.ShowUI(c.popup);
        ASSERT_NE(Current(), nullptr);
        UICommand(c.words);
        const bool main = std::string(c.popup) == "Tutorial/TutorialMainPopup";
        EXPECT_EQ(TextOf(main ? "m_turorialDescription" : "text"), c.text);
        // The second text is asked for only on the popups that have one.
        if (!main && std::string(c.popup) != "Tutorial/TutorialTextPopup") {
            EXPECT_EQ(TextOf("text2"), c.text2);
        }
    }
}

TEST_F(TutorialPopupTest, SubStepsTickTheirBoxesInOrderAndOnlyFiveBoxesExist) {
    manager.ShowUI("Tutorial/TutorialMainPopup");
    auto* popup = dynamic_cast<TutorialMainPopup*>(Current());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Checkboxes().size(), 5u);
    EXPECT_NE(popup->Owner().FindDeep("CheckboxStep_4"), nullptr);
    auto boxes = [&] {
        // "-" hidden, "o" shown empty, "x" shown ticked.
        std::string out;
        // Being hidden is tested first, so a box that kept its tick from an earlier step still
        // reads as "-".
        for (const auto& box : popup->Checkboxes()) {
            out += !box->Owner().ActiveSelf() ? '-' : box->sprite == popup->IconChecked() ? 'x' : 'o';
        }
        return out;
    };
    EXPECT_EQ(boxes(), "-----") << "all hidden until a step begins";

    struct Step {
        int subSteps;
        const char* title;
        std::vector<std::string> afterEachTick;
    };
    // Boxes beyond the number of sub-steps stay hidden. A step of 7 shows the 5 there are; its
    // last two ticks change no box but still count, so it completes at the seventh tick and not
    // when the boxes are full.
    const Step steps[] = {
        {3, "TUTORIAL_TITLE_0", {"xoo--", "xxo--", "xxx--"}},
        {0, "TUTORIAL_TITLE_1", {"-----"}},
        {7, "TUTORIAL_TITLE_2", {"xoooo", "xxooo", "xxxoo", "xxxxo", "xxxxx", "xxxxx", "xxxxx"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title);
        // Taken before the command, since a later step must leave the old boxes standing for a
        // while.
        const std::string previous = boxes();
        UICommand("InitSubStep " + std::to_string(step.subSteps));
        // Later steps lay their boxes out when the panel has turned over, at the middle of its clip.
        if (popup->CurrentStep() > 1) {
            // The second step, for example, still shows "xxx--" here and "-----" only after the
            // wait, which lasts beyond the middle of the clip.
            EXPECT_EQ(boxes(), previous);
            harness.RunFor(0.5f);
        }
        EXPECT_EQ(TextOf("m_tutorialTitle"), step.title);
        const int before = Completed();
        for (std::size_t i = 0; i < step.afterEachTick.size(); ++i) {
            UICommand("CompleteSubStep");
            EXPECT_EQ(boxes(), step.afterEachTick[i]) << "tick " << i + 1;
            // The step is complete at its last sub-step, not before; a step of none at its first tick.
            const bool last = i + 1 == step.afterEachTick.size();
            EXPECT_EQ(Completed() - before, last ? 1 : 0) << "tick " << i + 1;
        }
    }
    // A count that is not a number leaves the step as it was.
    CapturedLog log;
    UICommand("InitSubStep three");
    // Three steps have begun, and the refused command does not count as a fourth.
    EXPECT_EQ(popup->CurrentStep(), 3);
    EXPECT_TRUE(log.HasLineWith({"InitSubStep", "three"}));
}

TEST_F(TutorialPopupTest, APathOutsideTheInterfaceFolderIsRefusedAndANewPopupReplacesTheOld) {
    manager.ShowUI("Tutorial/TutorialTextPopup");
    TutorialPopup* first = Current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Parent(), UIManager::Instance()->GetLayer(UIManager::ElementLayer::BACK));
    // The refused forms are a climb at the start, a climb in the middle, a leading slash and an
    // empty path. Each must leave the popup that is up in place and write a log line.
    for (const char* path : {"../Scenes/Game", "Tutorial/../Menus/MenuMain", "/UI/Tutorial/TutorialTextPopup", ""}) {
        SCOPED_TRACE(path);
        CapturedLog log;
        manager.ShowUI(path);
        EXPECT_EQ(Current(), first);
        EXPECT_TRUE(log.HasLineWith({"show_ui refuses"}));
    }
    // This reference turns false once the object is destroyed. The plain pointer cannot tell, so
    // after the wait below it must no longer be followed.
    const engine::Ref<engine::SceneObject> old(&first->Owner());
    manager.ShowUI("Tutorial/TutorialText2Popup");
    // The new popup is current at once, while the old one is still playing its hide clip. As both
    // exist at this moment, their addresses are sure to differ.
    EXPECT_NE(Current(), first);
    harness.RunFrames(1);
    EXPECT_TRUE(old) << "it shrinks away first";
    harness.RunFor(0.5f);
    EXPECT_FALSE(old) << "and goes when its hide clip ends";
    manager.SetUIElement(nullptr);
    EXPECT_EQ(Current(), nullptr);
    UICommand("SetText 0 TUTORIAL_TEXT_DASH");  // no popup: nothing to do, nothing breaks
}

}  // namespace
}  // namespace gromble::test
