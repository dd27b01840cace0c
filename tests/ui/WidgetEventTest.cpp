#include "UIFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"

#include <nlohmann/json.hpp>

namespace gromble::test {
namespace {

using namespace engine;

// A 400-wide slider centred on the screen: its value follows the finger across x 440..840.
class SliderTest : public UITest {
protected:
    SliderTest() {
        SceneObject* canvas = MakeCanvas();
        SceneObject* o = MakeBox("Volume", canvas, {400, 40});
        AddImage(o);
        slider = o->AddComponent<Slider>();
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
        slider->onEndDrag.AddListener([this](float v) { releases.push_back(v); });
        fill = MakeFill("Fill", o);
        AddImage(fill);
        slider->ReadFields(nlohmann::json{{"fillRect", "Fill"}});
        harness.RunFrames(1);
    }
    Slider* slider = nullptr;
    SceneObject* fill = nullptr;
    std::vector<float> changes;
    std::vector<float> releases;
};

TEST_F(SliderTest, DragReportsEachChangeAndTheValueAtRelease) {
    DragFromTo({540, 360}, {740, 360}, 4);
    RunUntilFingerUp();
    // Down at a quarter, then moves past the drag threshold in 50-pixel steps; released at three quarters.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.375f, 0.5f, 0.625f, 0.75f}));
    EXPECT_EQ(releases, std::vector<float>{0.75f});
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    // The fill runs from the left end to the value.
    EXPECT_EQ(Frame().FirstByObject("Fill")->Bounds(), (DrawRect{440, 340, 300, 40}));
}

TEST_F(SliderTest, ValueStaysInRangeAndRepeatsAreSilent) {
    DragFromTo({600, 360}, {1200, 360}, 3);  // runs past the end: held at 1
    RunUntilFingerUp();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(changes.back(), 1.0f);
    EXPECT_EQ(std::count(changes.begin(), changes.end(), 1.0f), 1);
    changes.clear();
    slider->SetValue(1.0f);
    slider->SetValue(-3.0f);
    EXPECT_EQ(changes, std::vector<float>{0.0f});
}

TEST_F(SliderTest, NotInteractableSliderIgnoresTheFinger) {
    slider->SetInteractable(false);
    DragFromTo({540, 360}, {740, 360}, 4);
    RunUntilFingerUp();
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(releases.empty());
}

// A 200-high viewport over a 600-high column of six 100-high rows, each row a button.
class ScrollTest : public UITest {
protected:
    ScrollTest() {
        SceneObject* canvas = MakeCanvas();
        SceneObject* view = MakeBox("List", canvas, {300, 200});
        AddImage(view, Color::Clear());
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = MakeBox("Content", view, {300, 600});
        RectTransform* box = content->GetRectTransform();
        box->anchorMin = box->anchorMax = box->pivot = {0.5f, 1.0f};
        content->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
        for (int i = 0; i < 6; ++i) MakeButton("Row" + std::to_string(i), content, {300, 100}, {}, &clicks[i]);
        scroll->SetContent(content);
        scroll->onValueChanged.AddListener([this](Vector2 p) { positions.push_back(p.y); });
        harness.RunFrames(1);
    }
    ScrollRect* scroll = nullptr;
    SceneObject* content = nullptr;
    int clicks[6] = {};
    std::vector<float> positions;
};

TEST_F(ScrollTest, DragScrollsTheContentAndReportsThePosition) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    // Up by 200 of the 400 the content can move: half way.
    DragFromTo({640, 300}, {640, 500}, 4);
    RunUntilFingerUp();
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(content->GetRectTransform()->anchoredPosition.y, 200.0f);
    // The drag started on a row: that row was not clicked.
    for (int c : clicks) EXPECT_EQ(c, 0);
    // Row 3 now sits in the middle of the view, and a tap there clicks it.
    TapAt({640, 340});
    RunUntilFingerUp();
    EXPECT_EQ(clicks[3], 1);
}

TEST_F(ScrollTest, ContentIsHeldInsideTheView) {
    DragFromTo({640, 300}, {640, 300 + 1000}, 5);  // far past the end
    RunUntilFingerUp();
    EXPECT_FLOAT_EQ(content->GetRectTransform()->anchoredPosition.y, 400.0f);
    EXPECT_FLOAT_EQ(positions.back(), 0.0f);
    DragFromTo({640, 450}, {640, 0}, 2);  // back down past the top
    RunUntilFingerUp();
    EXPECT_FLOAT_EQ(content->GetRectTransform()->anchoredPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(positions.back(), 1.0f);
}

TEST_F(ScrollTest, RowsOutsideTheViewAreClippedAndUntouchable) {
    // Rows 0 and 1 fill the view and are drawn clipped to it; row 3 lies below: not drawn, not pressable.
    const DrawCommand* row1 = Frame().FirstByObject("Row1");
    ASSERT_NE(row1, nullptr);
    ASSERT_TRUE(row1->clip.has_value());
    EXPECT_EQ(*row1->clip, (DrawRect{490, 260, 300, 200}));
    EXPECT_EQ(Frame().FirstByObject("Row3"), nullptr);
    EXPECT_FALSE(PressUI(harness, "UI/List/Content/Row3"));
    EXPECT_TRUE(PressUI(harness, "UI/List/Content/Row0"));
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_EQ(positions, std::vector<float>{0.0f});
    EXPECT_TRUE(PressUI(harness, "UI/List/Content/Row5")) << "the last row comes into view at the bottom";
    EXPECT_EQ(clicks[5], 1);
}

TEST_F(UITest, ToggleFlipsOnEachClickAndShowsItsMark) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* o = MakeBox("Sound", canvas, {60, 60});
    AddImage(o);
    auto* toggle = o->AddComponent<Toggle>();
    Image* mark = AddImage(MakeFill("Mark", o));
    toggle->ReadFields(nlohmann::json{{"graphic", "Mark"}, {"isOn", true}});
    std::vector<bool> states;
    toggle->onValueChanged.AddListener([&](bool on) { states.push_back(on); });
    harness.RunFrames(1);
    ASSERT_TRUE(PressUI(harness, "UI/Sound"));
    harness.RunFrames(1);
    EXPECT_FALSE(mark->IsEnabled());
    EXPECT_TRUE(Frame().ByObject("Mark").empty());
    TapAt({640, 360});
    RunUntilFingerUp();
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_TRUE(mark->IsEnabled());
    toggle->SetIsOn(true);  // no change, no event
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(UITest, InputFieldEndsEditingWhenTheFingerGoesElsewhere) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* o = MakeBox("Age", canvas, {200, 50}, {0, 100});
    AddImage(o);
    auto* field = o->AddComponent<InputField>();
    SceneObject* label = MakeFill("Text", o);
    auto* shown = label->AddComponent<Text>();
    field->ReadFields(nlohmann::json{{"textComponent", "Text"}, {"contentType", "IntegerNumber"}, {"characterLimit", 3}});
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    harness.RunFrames(1);

    ASSERT_TRUE(PressUI(harness, "UI/Age"));
    EXPECT_TRUE(field->IsFocused());
    field->AppendText("1a2");
    field->AppendText("34");  // cut at three characters
    EXPECT_EQ(field->GetText(), "123");
    EXPECT_TRUE(ended.empty());
    TapAt({100, 100});  // on nothing
    RunUntilFingerUp();
    EXPECT_EQ(ended, std::vector<std::string>{"123"});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(shown->GetText(), "123");
    EXPECT_EQ(ShownText("UI/Age"), "123");
}

}  // namespace
}  // namespace gromble::test
