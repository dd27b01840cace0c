/*
 * Checks that a scripted press and a simulated finger agree on whether a button can be reached.
 * The parameterised test builds a small menu, lets the case alter it, runs a frame, then presses
 * the button by path and taps its centre. Both must give one click or none, and a refused press
 * must also name the expected reason. The table holds the alterations: switched-off objects,
 * canvas groups, covering images and canvas order. A separate test covers paths that lead to no
 * button.
 */
#include <functional>

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace gromble::test {
namespace {

using namespace engine;

// A menu with one button in the middle of the screen, and whatever a case adds around it.
struct Scene {
    SceneObject* canvas = nullptr;
    SceneObject* menu = nullptr;
    Button* play = nullptr;
    // Sits on the menu, so a case that changes it affects the button through its parent.
    CanvasGroup* group = nullptr;
};

struct HitCase {
    // Doubles as the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    std::function<void(Scene&, UITest&)> setUp;
    bool reaches;
    // Matched as a substring, and left empty where the press succeeds because it isn't read then.
    const char* reason;  // part of the refusal message
};

// GoogleTest finds this by argument type and prints the case's name; otherwise it would show the
// struct's raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTest : public UITest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, PressAndTouchAgreeOnWhatReachesTheButton) {
    const HitCase& c = GetParam();
    Scene s;
    int clicks = 0;
    s.canvas = MakeCanvas("UI");
    s.menu = MakeFill("Menu", s.canvas);
    s.group = s.menu->AddComponent<CanvasGroup>();
    s.play = MakeButton("Play", s.menu, {200, 100}, {0, 0}, &clicks);
    // Runs after the whole scene exists, so a case can change any part of it, and before the frame
    // that brings the changes into effect.
    c.setUp(s, *this);
    harness.RunFrames(1);

    const ::testing::AssertionResult pressed = PressUI(harness, "UI/Menu/Play");
    EXPECT_EQ(static_cast<bool>(pressed), c.reaches) << pressed.message();
    if (!c.reaches) {
        EXPECT_NE(std::string(pressed.message()).find(c.reason), std::string::npos) << pressed.message();
    }
    EXPECT_EQ(clicks, c.reaches ? 1 : 0);

    // A finger at the button's centre gets exactly as far as the press did.
    clicks = 0;
    // The tap goes by screen position and not by path, so whatever lies in front can catch it.
    TapAt(s.play->ScreenRect().Center());
    RunUntilFingerUp();
    EXPECT_EQ(clicks, c.reaches ? 1 : 0);
}

const HitCase HIT_CASES[] = {
    {"Plain", [](Scene&, UITest&) {}, true, ""},
    {"ButtonInactive", [](Scene& s, UITest&) { s.play->Owner().SetActive(false); }, false, "it is inactive"},
    {"ParentInactive", [](Scene& s, UITest&) { s.menu->SetActive(false); }, false, "\"UI/Menu\" is switched off"},
    {"NotInteractable", [](Scene& s, UITest&) { s.play->SetInteractable(false); }, false, "not interactable"},
    {"ButtonDisabled", [](Scene& s, UITest&) { s.play->SetEnabled(false); }, false, "its button is disabled"},
    {"GroupNotInteractable", [](Scene& s, UITest&) { s.group->interactable = false; }, false,
     "canvas group on \"UI/Menu\" is not interactable"},
    {"GroupLetsTouchesThrough", [](Scene& s, UITest&) { s.group->blocksRaycasts = false; }, false, "lets touches through"},
    {"GroupTransparent", [](Scene& s, UITest&) { s.group->alpha = 0.0f; }, false, "hidden"},
    {"GroupIgnoredBelowOwnGroup",
     [](Scene& s, UITest&) {
         s.group->interactable = false;
         // The menu's group still refuses input, but the button's own group cuts it off from its
         // parents, so the press gets through.
         auto* own = s.play->Owner().AddComponent<CanvasGroup>();
         own->ignoreParentGroups = true;
     },
     true, ""},
    {"InputBlockerInFront",
     [](Scene& s, UITest& t) { t.AddImage(t.MakeFill("Blocker", s.canvas), Color::Clear()); }, false,
     "covered by \"UI/Blocker\""},
    {"InputBlockerBehindMenu",
     [](Scene& s, UITest& t) {
         SceneObject* blocker = t.MakeFill("Blocker", s.canvas);
         t.AddImage(blocker, Color::Clear());
         // A new sibling is drawn last, in front of the menu. Moving it first puts it behind,
         // which is the difference from the case above.
         blocker->SetAsFirstSibling();
     },
     true, ""},
    {"BlockerThatTakesNoTouches",
     [](Scene& s, UITest& t) { t.AddImage(t.MakeFill("Blocker", s.canvas))->raycastTarget = false; }, true, ""},
    {"CanvasInFront", [](Scene&, UITest& t) { t.AddImage(t.MakeFill("Cover", t.MakeCanvas("Popup", 5))); }, false,
     "covered by \"Popup/Cover\""},
    {"CanvasBehind", [](Scene&, UITest& t) { t.AddImage(t.MakeFill("Cover", t.MakeCanvas("Back", -5))); }, true, ""},
    {"LabelOnTheButton", [](Scene& s, UITest& t) { t.AddImage(t.MakeFill("Label", &s.play->Owner())); }, true, ""},
    {"FaceTakesNoTouches", [](Scene& s, UITest&) { s.play->GetComponent<Image>()->raycastTarget = false; }, false,
     "nothing at its centre"},
    {"SiblingDrawnOver",
     [](Scene& s, UITest& t) { t.AddImage(t.MakeBox("Badge", s.menu, {60, 60}, {0, 0})); }, false,
     "covered by \"UI/Menu/Badge\""},
    {"OffScreen", [](Scene& s, UITest&) { s.play->Rect()->anchoredPosition = {2000, 0}; }, false, "off the screen"},
    {"CanvasDisabled",
     [](Scene& s, UITest& t) {
         // Leaves another canvas enabled, so the refusal is about the button's own canvas and not
         // about having none at all.
         t.MakeCanvas("Hud");
         s.canvas->GetComponent<Canvas>()->SetEnabled(false);
     },
     false,
     "no enabled canvas"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HitTest, ::testing::ValuesIn(HIT_CASES),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(UITest, PressOfAPathThatIsNotAWidgetSaysWhy) {
    SceneObject* canvas = MakeCanvas("UI");
    // An image without a button, so the path resolves and the press fails at the later step.
    AddImage(MakeBox("Picture", canvas, {10, 10}));
    harness.RunFrames(1);
    EXPECT_NE(std::string(PressUI(harness, "UI/Nothing").message()).find("no object at that path"), std::string::npos);
    EXPECT_NE(std::string(PressUI(harness, "UI/Picture").message()).find("no button"), std::string::npos);
}

}  // namespace
}  // namespace gromble::test
