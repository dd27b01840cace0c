/*
 * Builds one panel from a JSON template and checks what the widgets made of their fields, partly
 * through their getters and partly through the frame that was drawn. The template is stored as a
 * resource, instantiated by its path without the extension, and given one frame before anything is
 * read. The checks share that one panel, so the settings of the root's CanvasGroup show up again
 * in the results of its children.
 */
#include "UIFixture.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace gromble::test {
namespace {

using namespace engine;

// Every widget named in data, with the fields a menu sets on it.
constexpr const char* PANEL = R"({ "$type": "Template", "root": { "name": "Panel",
  "components": [ {"type": "Canvas", "sortingOrder": 4}, {"type": "CanvasGroup", "alpha": 0.5, "interactable": false} ],
  "children": [
    { "name": "Consent", "rect": {"size": [40, 40]},
      "components": [ {"type": "Image"}, {"type": "Toggle", "isOn": false, "graphic": "Mark", "interactable": true} ],
      "children": [ {"name": "Mark", "rect": {}, "components": [ {"type": "Image", "raycastTarget": false} ]} ] },
    { "name": "Age", "rect": {"size": [100, 30]},
      "components": [ {"type": "Image"}, {"type": "InputField", "text": "12x3", "contentType": "IntegerNumber",
                                          "characterLimit": 2, "textComponent": "Text"} ],
      "children": [ {"name": "Text", "rect": {}, "components": [ {"type": "Text", "fontSize": 18}]} ] },
    { "name": "Music", "rect": {"size": [100, 20]},
      "components": [ {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 3.6,
                       "direction": "BottomToTop"} ] },
    { "name": "List", "rect": {"size": [200, 100]},
      "components": [ {"type": "RectMask2D"}, {"type": "ScrollRect", "content": "Grid", "horizontal": false} ],
      "children": [ {"name": "Grid", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 0]},
                     "components": [ {"type": "GridLayoutGroup", "cellSize": [50, 40], "spacing": [0, 10],
                                      "constraint": "FixedColumnCount", "constraintCount": 4, "padding": [0, 0, 5, 5]},
                                     {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"} ],
                     "children": [ {"name": "A", "rect": {}}, {"name": "B", "rect": {}}, {"name": "C", "rect": {}},
                                   {"name": "D", "rect": {}}, {"name": "E", "rect": {}} ] } ] },
    { "name": "Photo", "rect": {"size": [10, 10]}, "components": [ {"type": "RawImage", "uvRect": [0, 0.5, 1, 0.5]} ] },
    { "name": "Wrong", "components": [ {"type": "Slider", "value": "loud"} ] } ] } })";

TEST_F(UITest, WidgetsReadTheirFieldsFromTemplates) {
    harness.Resources().Put("UI/Panel.json", PANEL);
    SceneObject* panel = Template::Instantiate("UI/Panel");
    ASSERT_NE(panel, nullptr);
    // The shown text and the photo's draw command further down are read from a drawn frame, so one
    // has to run first.
    harness.RunFrames(1);

    EXPECT_EQ(panel->GetComponent<Canvas>()->sortingOrder, 4);
    auto* toggle = panel->FindChild("Consent")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->IsOn());
    // The toggle found its graphic by the child's name, and being off it disables the Image
    // component.
    EXPECT_FALSE(panel->FindChild("Consent/Mark")->GetComponent<Image>()->IsEnabled());
    // The panel's group locks every widget in it.
    EXPECT_FALSE(toggle->IsInteractable());
    // The toggle's own field says interactable, so this refusal can only come from the group above
    // it.
    EXPECT_NE(std::string(PressUI(harness, "Panel/Consent").message()).find("not interactable"), std::string::npos);

    auto* age = panel->FindChild("Age")->GetComponent<InputField>();
    // The x is no digit for an integer field and the limit is 2, so "12x3" ends as "12".
    EXPECT_EQ(age->GetText(), "12");
    EXPECT_EQ(ShownText("Panel/Age"), "12");

    auto* music = panel->FindChild("Music")->GetComponent<Slider>();
    // With whole numbers 3.6 goes to the nearest step, 4; cutting off the fraction would give 3.
    EXPECT_FLOAT_EQ(music->Value(), 4.0f);
    EXPECT_EQ(music->direction, Slider::Direction::BOTTOM_TO_TOP);

    // Five cells in rows of four: two rows of 40 with 10 between, and 5 padding above and below.
    auto* list = panel->FindChild("List")->GetComponent<ScrollRect>();
    // The template gives Grid a height of 0 and both its anchors lie on the top edge, so the 100
    // comes from the fitter.
    EXPECT_FLOAT_EQ(list->Content()->Size().y, 100.0f);
    EXPECT_FALSE(list->horizontal);

    const DrawCommand* photo = Frame().FirstByObject("Photo");
    ASSERT_NE(photo, nullptr);
    // The field measures y up from the bottom and the draw command down from the top, so 0.5 to 1
    // becomes 0 to 0.5.
    EXPECT_EQ(photo->uv, (std::array<float, 4>{0, 0, 1, 0.5f})) << "the top half of the picture";
    // Photo sets no colour of its own; the half alpha is the root group's.
    EXPECT_FLOAT_EQ(photo->color.a, 0.5f);

    // A field of the wrong kind leaves the widget with its defaults.
    EXPECT_FLOAT_EQ(panel->FindChild("Wrong")->GetComponent<Slider>()->Value(), 0.0f);
}

}  // namespace
}  // namespace gromble::test
