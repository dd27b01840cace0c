/*
 * Checks text from its markup to the screen: how colour tags split a string into runs, how a label
 * breaks those runs into lines, and which draw commands come out. The first test calls the parser
 * alone. The others share a fixture that puts one label on a canvas; they change its fields, then
 * either run a frame and read the label's commands or ask for the layout at a given width.
 * Expected positions are sums of character widths, so they hold only with the measure function
 * that is set at the time.
 */
#include "UIFixture.h"
#include "engine/platform/Utf8.h"
#include "engine/ui/Shadow.h"

namespace gromble::test {
namespace {

using namespace engine;

constexpr Color WHITE = Color::White();
// The hex pairs of the tag #2aa018, each over 255, so that it equals the colour parsed from that
// tag.
constexpr Color GREEN{0x2a / 255.0f, 0xa0 / 255.0f, 0x18 / 255.0f, 1.0f};
constexpr Color RED{1, 0, 0, 1};

struct RichCase {
    const char* source;
    std::vector<Text::Segment> expected;
};

TEST(RichTextTest, TagsBecomeColouredRunsAndUnknownOnesStayText) {
    // A closing tag returns to the colour around it, so the last "r" is red again and not white. A
    // colour with five digits is no colour, and then its closing tag stays in the text as well.
    // The bold and size tags vanish without changing the colour, so the text on both sides of them
    // joins into one run.
    const RichCase cases[] = {
        {"plain", {{"plain", WHITE}}},
        {"3 <color=#2aa018>new</color> records", {{"3 ", WHITE}, {"new", GREEN}, {" records", WHITE}}},
        {"<color=#ff0000>r<color=#2aa018>g</color>r</color>", {{"r", RED}, {"g", GREEN}, {"r", RED}}},
        {"<color=#ff000080>half</color>", {{"half", {1, 0, 0, 128 / 255.0f}}}},
        {"<color=red>open to the end", {{"open to the end", RED}}},
        {"x</color>y", {{"x</color>y", WHITE}}},
        {"<u>x</u> a<b", {{"<u>x</u> a<b", WHITE}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", WHITE}}},
        {"<b>bold</b> <size=20>big</size>", {{"bold big", WHITE}}},
    };
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.source);
        const auto runs = Text::ParseRichText(c.source, WHITE);
        // The loop below indexes both lists by the same i, so a difference in length has to stop
        // the test here.
        ASSERT_EQ(runs.size(), c.expected.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.expected[i].text);
            EXPECT_EQ(runs[i].color, c.expected[i].color);
        }
    }
}

// A label at the screen's top-left corner; text measures 10 pixels a character at size 20.
class LabelTest : public UITest {
protected:
    LabelTest() {
        SceneObject* canvas = MakeCanvas();
        SceneObject* o = MakeBox("Label", canvas, {200, 100});
        RectTransform* box = o->GetRectTransform();
        // With anchors and pivot in the same corner and no offset, the box starts at x = 0, and a
        // run's left edge is the width of the text before it.
        box->anchorMin = box->anchorMax = box->pivot = {0, 1};
        label = o->AddComponent<Text>();
        label->fontSize = 20;
    }
    // The pointers lead into the pipeline's current frame, so each test finishes with them before
    // it asks for another one.
    std::vector<const DrawCommand*> Drawn() {
        harness.RunFrames(1);
        return Frame().ByObject("Label");
    }
    Text* label = nullptr;
};

TEST_F(LabelTest, ColourRunsAreDrawnSideBySideInTheirColours) {
    label->SetText("3 <color=#2aa018>new</color> records");
    label->color = {1, 1, 1, 0.5f};
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    const char* texts[] = {"3 ", "new", " records"};
    // "3 " is 2 characters, so "new" starts at 20; its 3 characters end at 50, where the 8 of "
    // records" begin. Spaces at the edge of a run keep their width.
    const float lefts[] = {0, 20, 50}, widths[] = {20, 30, 80};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[i]->kind, DrawCommand::Kind::TEXT);
        EXPECT_EQ(drawn[i]->text, texts[i]);
        EXPECT_FLOAT_EQ(drawn[i]->Bounds().x, lefts[i]);
        EXPECT_FLOAT_EQ(drawn[i]->Bounds().width, widths[i]);
        EXPECT_FLOAT_EQ(drawn[i]->fontSize, 20.0f);
    }
    // The tag sets the colour; the label's own alpha still fades it.
    EXPECT_EQ(drawn[1]->color, (Color{GREEN.r, GREEN.g, GREEN.b, 0.5f}));
    EXPECT_EQ(drawn[0]->color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(ShownText("UI/Label"), "3 new records");
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 130.0f);
    // A new text is laid out anew.
    label->SetText("<color=#2aa018>7</color>");
    const auto redrawn = Drawn();
    ASSERT_EQ(redrawn.size(), 1u);
    EXPECT_EQ(redrawn[0]->text, "7");
    EXPECT_EQ(redrawn[0]->color, (Color{GREEN.r, GREEN.g, GREEN.b, 0.5f}));
}

TEST_F(LabelTest, WrapsAtSpacesWithLineSpacingAndTruncates) {
    label->SetText("one two three\nfour");
    // 80 pixels hold 8 characters: "one two" takes 7, and adding " three" would make 13. The
    // newline then ends the second line whatever room is left.
    label->GetComponent<Text>()->Rect()->sizeDelta = {80, 100};
    label->alignment = DrawCommand::Align::UPPER_RIGHT;
    label->lineSpacing = 2.0f;
    // Read after the spacing is set, because the distance between drawn lines is compared with it.
    const float line = label->LineHeight();
    auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0]->text, "one two");
    EXPECT_EQ(drawn[1]->text, "three");
    EXPECT_EQ(drawn[2]->text, "four");
    // Each line is drawn in a rectangle of its own, so the command keeps the label's right side
    // but not its upper edge.
    EXPECT_EQ(drawn[1]->align, DrawCommand::Align::MIDDLE_RIGHT);
    EXPECT_FLOAT_EQ(drawn[1]->Bounds().y - drawn[0]->Bounds().y, line);
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 130.0f);  // the longest paragraph on one line
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 3 * line);

    // Truncating keeps only the lines that fit the box; overflowing sideways stops the wrapping.
    label->verticalOverflow = Text::VerticalOverflow::TRUNCATE;
    // Two lines fit and a third does not; the spare unit keeps the second line off the exact
    // limit.
    label->Rect()->sizeDelta = {80, line * 2 + 1};
    drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    label->horizontalOverflow = Text::HorizontalOverflow::OVERFLOW;
    drawn = Drawn();
    // The count stays at two, now one line for each paragraph, so only the text below shows that
    // wrapping has stopped.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->text, "one two three");
}

TEST_F(LabelTest, ShadowAndOutlineDrawTintedCopiesUnderTheText) {
    label->SetText("Hi");
    label->color = {1, 1, 1, 0.5f};
    auto* shadow = label->Owner().AddComponent<Shadow>();
    // The distance counts y upwards while drawn rectangles count it downwards, so -2 is expected
    // below as +2.
    shadow->effectDistance = {3, -2};
    auto* outline = label->Owner().AddComponent<Outline>();
    outline->effectColor = Color::Black();
    outline->effectDistance = {1, 1};
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 6u);
    // Effects come out in the order they were added and before the text: the shadow at 0, the
    // outline at 1 to 4, the text itself at 5.
    const DrawRect text = drawn[5]->Bounds();
    EXPECT_EQ(drawn[5]->color, (Color{1, 1, 1, 0.5f}));
    // The shadow: 3 right and 2 down the screen, its colour at the label's alpha.
    EXPECT_EQ(drawn[0]->Bounds(), (DrawRect{text.x + 3, text.y + 2, text.width, text.height}));
    EXPECT_EQ(drawn[0]->color, (Color{0, 0, 0, 0.25f}));
    // The outline: one copy at each diagonal.
    float dx = 0, dy = 0;
    // Sideways the distances are summed without sign, 4 times 1; vertically with sign, so copies
    // above and below cancel out.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(drawn[i]->text, "Hi");
        dx += std::abs(drawn[i]->Bounds().x - text.x);
        dy += drawn[i]->Bounds().y - text.y;
    }
    EXPECT_FLOAT_EQ(dx, 4.0f);
    EXPECT_FLOAT_EQ(dy, 0.0f);
    outline->SetEnabled(false);
    EXPECT_EQ(Drawn().size(), 2u);
}

// Chinese is written without spaces: a line may break between any two characters, but closing punctuation
// stays with the character before it. Korean keeps its words whole and breaks at spaces.
TEST_F(LabelTest, ChineseBreaksBetweenCharactersAndKoreanAtSpaces) {
    // 20 units a character, whatever its script.
    Text::SetMeasureFunction([](std::string_view line, float, std::string_view) {
        // The fixture's function counts bytes, and each of these Chinese and Korean characters
        // takes three in UTF-8. The fixture sets its own function again for the next test, so
        // nothing has to be restored here.
        return 20.0f * static_cast<float>(Utf8::Decode(line).size());
    });
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At 60 three characters fit, but "「出发" would leave the closing bracket to start the next
    // line, so 发 moves down with it. A number is kept whole like a Korean word: "1000" needs 80
    // and overflows a line of its own rather than being split.
    const Case cases[] = {
        {"我们一起奔跑，直到终点。", 100, {"我们一起奔", "跑，直到终", "点。"}},
        {"我们一起奔跑，直到终点。", 90, {"我们一起", "奔跑，直", "到终点。"}},
        {"「出发」吧", 60, {"「出", "发」吧"}},
        {"跑了1000米", 60, {"跑了", "1000", "米"}},
        {"우리 함께 달려요", 50, {"우리", "함께", "달려요"}},
        {"달려요달려요", 50, {"달려요달려요"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->SetText(c.text);
        std::vector<std::string> lines;
        // Layout takes the width as an argument and needs no frame; a line is a list of runs,
        // joined here for comparison.
        for (const Text::Line& line : label->Layout(c.width)) {
            std::string joined;
            for (const Text::Segment& s : line) joined += s.text;
            lines.push_back(joined);
        }
        EXPECT_EQ(lines, c.lines);
    }
    // Overflowing sideways, nothing breaks.
    label->horizontalOverflow = Text::HorizontalOverflow::OVERFLOW;
    label->SetText("我们一起奔跑，直到终点。");
    // The 12 characters need 240 units against a width of 60.
    EXPECT_EQ(label->Layout(60).size(), 1u);
}

}  // namespace
}  // namespace gromble::test
