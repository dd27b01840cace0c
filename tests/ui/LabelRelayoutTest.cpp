#include "UIFixture.h"

namespace gromble::test {
namespace {

using namespace engine;

// Labels keep their layout's room from one text to the next (the distance changes every few frames); whatever
// came before, a label must draw exactly what a label made for its text draws.
class LabelRelayoutTest : public UITest {
protected:
    LabelRelayoutTest() { canvas = MakeCanvas(); }
    Text* MakeLabel(const std::string& name) {
        SceneObject* o = MakeBox(name, canvas, {200, 100});
        RectTransform* box = o->GetRectTransform();
        box->anchorMin = box->anchorMax = box->pivot = {0, 1};
        auto* label = o->AddComponent<Text>();
        label->fontSize = 20;
        return label;
    }
    SceneObject* canvas = nullptr;
};

TEST_F(LabelRelayoutTest, ALabelLaidOutAgainDrawsWhatAFreshLabelDraws) {
    const char* texts[] = {
        "one two three four five six seven",   // wraps onto several lines
        "7",
        "",
        "a\nb\n\nc",
        "3 <color=#2aa018>new</color> records and <color=#ff0000>more red words</color> to wrap",
        "小明的第1名!好啊啊啊",
        "bad \xC3 byte",
        "   leading and trailing spaces   ",
        "one two three four five six seven",
    };
    Text* reused = MakeLabel("Reused");
    std::vector<DrawList> kept;
    int made = 0;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        reused->SetText(text);
        // Each its own name: the one before goes at the end of the coming frame.
        const std::string freshName = "Fresh" + std::to_string(made++);
        Text* fresh = MakeLabel(freshName);
        fresh->SetText(text);
        harness.RunFrames(1);
        const auto again = Frame().ByObject("Reused");
        const auto expected = Frame().ByObject(freshName);
        ASSERT_EQ(again.size(), expected.size());
        for (std::size_t i = 0; i < again.size(); ++i) {
            EXPECT_EQ(again[i]->text, expected[i]->text);
            EXPECT_EQ(again[i]->color, expected[i]->color);
            EXPECT_EQ(again[i]->corners, expected[i]->corners);
            EXPECT_EQ(again[i]->align, expected[i]->align);
        }
        EXPECT_EQ(reused->PreferredWidth(), fresh->PreferredWidth());
        EXPECT_EQ(reused->PreferredHeight(), fresh->PreferredHeight());
        kept.push_back(Frame());
        fresh->Owner().Destroy();
    }
    // The frames kept on the way still show their own texts.
    ASSERT_FALSE(kept[1].ByObject("Reused").empty());
    EXPECT_EQ(kept[1].ByObject("Reused")[0]->text, "7");
    EXPECT_EQ(kept.back().ByObject("Reused")[0]->text, "one two three four");
}

}  // namespace
}  // namespace gromble::test
