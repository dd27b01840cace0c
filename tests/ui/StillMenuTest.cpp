// A canvas keeps what it worked out for a still menu from frame to frame (its copy of the tree, the
// boxes and matrices, a layout that would change nothing). Whatever changes, the next frames must draw
// exactly what a menu built with the change from the start draws.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"

namespace gromble::test {
namespace {

using namespace engine;

// A list of rows under a mask (a column with a fitter, rows laid out in a line), with a faded panel.
struct Menu {
    SceneObject* canvas = nullptr;
    SceneObject* list = nullptr;
    SceneObject* content = nullptr;
    std::vector<SceneObject*> rows;
    SceneObject* panel = nullptr;
};

Menu BuildMenu(UITest& t, int sortingOrder) {
    Menu m;
    m.canvas = t.MakeCanvas("Menu" + std::to_string(sortingOrder), sortingOrder);
    m.list = UITest::MakeBox("List", m.canvas, {400, 300}, {-200, 0});
    m.list->AddComponent<RectMask2D>();
    auto* scroll = m.list->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    m.content = UITest::MakeBox("Content", m.list, {400, 0});
    m.content->GetRectTransform()->anchorMin = m.content->GetRectTransform()->anchorMax = {0.5f, 1.0f};
    m.content->GetRectTransform()->pivot = {0.5f, 1.0f};
    auto* column = m.content->AddComponent<VerticalLayoutGroup>();
    column->spacing = 6;
    column->childForceExpandHeight = false;
    m.content->AddComponent<ContentSizeFitter>()->fitHeight = true;
    scroll->SetContent(m.content);
    for (int i = 0; i < 12; ++i) {
        SceneObject* row = UITest::MakeBox("Row" + std::to_string(i), m.content, {400, 40});
        UITest::AddImage(row, {0.2f, 0.3f, 0.5f, 1.0f});
        row->AddComponent<HorizontalLayoutGroup>()->childForceExpandWidth = false;
        for (const char* label : {"Rank", "Name"}) {
            auto* text = UITest::MakeBox(label, row, {150, 40})->AddComponent<Text>();
            text->SetText(std::string(label) + " " + std::to_string(i));
            text->fontSize = 20;
        }
        m.rows.push_back(row);
    }
    m.panel = UITest::MakeBox("Panel", m.canvas, {200, 100}, {300, 0});
    UITest::AddImage(m.panel);
    m.panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    return m;
}

// Everything a command shows, in one line.
std::string Describe(const DrawCommand& c) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%d %s [%s] (%g %g)(%g %g)(%g %g)(%g %g) rgba %g %g %g %g clip %d %g %g %g %g",
                  static_cast<int>(c.kind), c.object.c_str(), c.text.c_str(), c.corners[0].x, c.corners[0].y,
                  c.corners[1].x, c.corners[1].y, c.corners[2].x, c.corners[2].y, c.corners[3].x, c.corners[3].y,
                  c.color.r, c.color.g, c.color.b, c.color.a, c.clip ? 1 : 0, c.clip ? c.clip->x : 0.0f,
                  c.clip ? c.clip->y : 0.0f, c.clip ? c.clip->width : 0.0f, c.clip ? c.clip->height : 0.0f);
    return buffer;
}

// The commands of the two canvases, which draw one after the other (sorting order 0, then 1).
std::vector<std::string> Drawn(const DrawList& frame) {
    std::vector<std::string> out;
    for (const DrawCommand& c : frame.Commands()) out.push_back(Describe(c));
    return out;
}

struct Change {
    const char* name;
    std::function<void(Menu&)> apply;
    bool shows = true;  // whether the menu looks different afterwards
};

const Change CHANGES[] = {
    {"a label's text", [](Menu& m) { m.rows[1]->FindChild("Name")->GetComponent<Text>()->SetText("Someone else"); }},
    {"a row's size", [](Menu& m) { m.rows[2]->GetRectTransform()->sizeDelta = {400, 70}; }},
    {"a row's place, which the column puts back",
     [](Menu& m) { m.rows[3]->GetRectTransform()->anchoredPosition = {50, -500}; }, false},
    {"a row's scale", [](Menu& m) { m.rows[0]->GetTransform().SetLocalScale({1.0f, 1.5f, 1.0f}); }},
    {"a row switched off", [](Menu& m) { m.rows[4]->SetActive(false); }},
    {"a row added at the top",
     [](Menu& m) {
         SceneObject* extra = UITest::MakeBox("Extra", m.content, {400, 40});
         UITest::AddImage(extra, {1, 0, 0, 1});
         extra->SetSiblingIndex(0);
     }},
    {"a row taken away", [](Menu& m) { m.rows[5]->Destroy(); }},
    {"rows reordered", [](Menu& m) { m.rows[6]->SetSiblingIndex(0); }},
    {"an image given to a label", [](Menu& m) { UITest::AddImage(m.rows[1]->FindChild("Rank"), {0, 1, 0, 1}); }},
    {"the column's spacing", [](Menu& m) { m.content->GetComponent<VerticalLayoutGroup>()->spacing = 20; }},
    {"the row's line expanded",
     [](Menu& m) { m.rows[1]->GetComponent<HorizontalLayoutGroup>()->childForceExpandWidth = true; }},
    {"the mask switched off", [](Menu& m) { m.list->GetComponent<RectMask2D>()->SetEnabled(false); }},
    {"the panel's fade", [](Menu& m) { m.panel->GetComponent<CanvasGroup>()->alpha = 0.9f; }},
    {"a row's colour", [](Menu& m) { m.rows[0]->GetComponent<Image>()->color = {1, 1, 0, 1}; }},
    {"the list scrolled", [](Menu& m) { m.content->GetRectTransform()->anchoredPosition = {0, 120}; }},
    {"the panel's transform moved, which its box puts back",
     [](Menu& m) { m.panel->GetTransform().Translate({5, 7, 0}); }, false},
};

TEST_F(UITest, StillMenuDrawsTheSameAndEveryChangeShowsAsInAFreshMenu) {
    for (const Change& change : CHANGES) {
        SCOPED_TRACE(change.name);
        // A menu that has been still for a while, so that everything it keeps is in use.
        Menu warm = BuildMenu(*this, 0);
        harness.RunFrames(3);
        const std::vector<std::string> still = Drawn(Frame());
        harness.RunFrames(2);
        ASSERT_EQ(Drawn(Frame()), still);

        change.apply(warm);
        // The same menu built afresh, changed before its first frame, draws after the warm one.
        Menu fresh = BuildMenu(*this, 1);
        change.apply(fresh);
        harness.RunFrames(2);
        const std::vector<std::string> both = Drawn(Frame());
        ASSERT_EQ(both.size() % 2, 0u);
        const std::vector<std::string> first(both.begin(), both.begin() + both.size() / 2);
        const std::vector<std::string> second(both.begin() + both.size() / 2, both.end());
        EXPECT_EQ(first, second);
        EXPECT_EQ(first != still, change.shows);

        warm.canvas->Destroy();
        fresh.canvas->Destroy();
        harness.RunFrames(1);
    }
}

}  // namespace
}  // namespace gromble::test
