#include "FixtureMenu.h"
#include "UIFixture.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/Template.h"
#include "engine/ui/Slider.h"

namespace gromble::test {
namespace {

using namespace engine;

// The fixture menu from its template: a title, three buttons in a column and a volume slider.
class FixtureMenuTest : public UITest {
protected:
    FixtureMenuTest() {
        harness.UseResourceFolder(UIFixtureFolder());
        menu = Template::Instantiate("UI/FixtureMenu");
        harness.RunFrames(1);
        probe = menu != nullptr ? menu->GetComponent<FixtureMenuProbe>() : nullptr;
    }
    Rect FaceOf(const char* button) const {
        return SceneObject::Find(std::string("FixtureMenu/Buttons/") + button)->GetComponent<Image>()->ScreenRect();
    }
    SceneObject* menu = nullptr;
    FixtureMenuProbe* probe = nullptr;
};

TEST_F(FixtureMenuTest, TemplateBuildsTheMenuWithItsTextsAndLayout) {
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(ShownText("FixtureMenu/Title"), "Fixture Menu");
    EXPECT_EQ(ShownText("FixtureMenu/Buttons/Options"), "Options");
    // The column's top is 40 below the centre plus half its 400: buttons go down from y 520 in steps of 100.
    EXPECT_EQ(FaceOf("Play"), Rect(490, 440, 300, 80));
    EXPECT_EQ(FaceOf("Options"), Rect(490, 340, 300, 80));
    EXPECT_EQ(FaceOf("Quit"), Rect(490, 240, 300, 80));
    // The slider's fill shows its starting quarter.
    EXPECT_EQ(Frame().FirstByObject("Fill")->Bounds(), (DrawRect{440, 720 - 115, 100, 30}));
}

TEST_F(FixtureMenuTest, PressesReachTheHandlersTheTemplateNames) {
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(PressUI(harness, "FixtureMenu/Buttons/Play"));
    EXPECT_TRUE(PressUI(harness, "FixtureMenu/Buttons/Options"));
    EXPECT_TRUE(PressUI(harness, "FixtureMenu/Volume"));
    EXPECT_EQ(probe->plays, 1);
    EXPECT_EQ(probe->options, 1);
    // A press lands on the slider's centre: half volume, and released there.
    EXPECT_FLOAT_EQ(probe->volume, 0.5f);
    EXPECT_EQ(probe->releases, 1);

    // With Play hidden, Options moves up into its place and Play cannot be pressed.
    SceneObject::Find("FixtureMenu/Buttons/Play")->SetActive(false);
    harness.RunFrames(1);
    EXPECT_EQ(FaceOf("Options"), Rect(490, 440, 300, 80));
    const ::testing::AssertionResult hidden = PressUI(harness, "FixtureMenu/Buttons/Play");
    EXPECT_FALSE(hidden);
    EXPECT_NE(std::string(hidden.message()).find("inactive"), std::string::npos) << hidden.message();
    EXPECT_EQ(probe->plays, 1);
}

TEST_F(FixtureMenuTest, ScriptPressesButtonsAtTheirTimes) {
    ASSERT_NE(probe, nullptr);
    std::string error;
    auto script = InputScript::Parse("0.1 press FixtureMenu/Buttons/Quit\n"
                                     "0.2 press FixtureMenu/Buttons/Play\n"
                                     "0.3 press FixtureMenu/Buttons/Nowhere\n",
                                     error);
    ASSERT_TRUE(script) << error;
    InputScript::Play(std::move(*script));
    harness.RunFor(0.15f);
    EXPECT_EQ(probe->quits, 1);
    EXPECT_EQ(probe->plays, 0);
    harness.RunFor(0.2f);
    EXPECT_EQ(probe->plays, 1);
    // A scripted press that cannot land is refused with its reason, like a test's.
    EXPECT_NE(EventSystem::Instance().LastRefusal().find("no object"), std::string::npos);
    InputScript::Stop();
}

TEST_F(FixtureMenuTest, FingerOnTheSliderDragsTheVolume) {
    ASSERT_NE(probe, nullptr);
    // The slider spans x 440..840 at y 100.
    DragFromTo({460, 100}, {740, 100}, 4);
    RunUntilFingerUp();
    EXPECT_FLOAT_EQ(probe->volume, 0.75f);
    EXPECT_EQ(probe->releases, 1);
    EXPECT_FLOAT_EQ(menu->FindChild("Volume")->GetComponent<Slider>()->Value(), 0.75f);
}

}  // namespace
}  // namespace gromble::test
