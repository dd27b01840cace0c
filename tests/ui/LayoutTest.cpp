/*
 * Checks where layout groups, the content fitter, the canvas scaler and the canvas's point
 * conversions put things on a 1280x720 screen. The tests build a few boxes under a canvas, run a
 * frame so that the layout takes place, and compare screen boxes with numbers worked out by hand.
 * Screen boxes are read from the Image component, so an object measured this way needs an image. A
 * box that is given no anchors of its own sits round the middle of the screen, at (640, 360).
 */
#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/render/Camera.h"

namespace gromble::test {
namespace {

using namespace engine;

// Screen boxes (pixels, y up) of objects after a frame.
Rect BoxOf(SceneObject* o) { return o->GetComponent<Image>()->ScreenRect(); }

TEST_F(UITest, VerticalLayoutClosesUpWhenAChildIsHidden) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* column = MakeBox("Column", canvas, {400, 400});
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 20;
    // The order is left, right, top, bottom, so the first row's top is at 560 - 10 = 550 and its
    // lower edge at 470.
    layout->padding = {0, 0, 10, 0};
    layout->childAlignment = DrawCommand::Align::UPPER_CENTER;
    // Without expansion the rows keep their own size and pack at the top; the spare height is not
    // shared out among them.
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    SceneObject* rows[3];
    for (int i = 0; i < 3; ++i) AddImage(rows[i] = MakeBox("Row" + std::to_string(i), column, {300, 80}));
    harness.RunFrames(1);
    // The column's top is at 360 + 200; rows go down from there, centred across.
    EXPECT_EQ(BoxOf(rows[0]), Rect(490, 470, 300, 80));
    // One row and one gap further down: 470 - 80 - 20 = 370.
    EXPECT_EQ(BoxOf(rows[1]), Rect(490, 370, 300, 80));
    EXPECT_EQ(BoxOf(rows[2]), Rect(490, 270, 300, 80));

    // The hidden row gives up its gap as well as its height, so the last row rises by the full
    // 100.
    rows[1]->SetActive(false);
    harness.RunFrames(1);
    EXPECT_EQ(BoxOf(rows[0]), Rect(490, 470, 300, 80));
    EXPECT_EQ(BoxOf(rows[2]), Rect(490, 370, 300, 80));
    EXPECT_EQ(Frame().ByObject("Row1").size(), 0u);

    rows[1]->SetActive(true);
    harness.RunFrames(1);
    EXPECT_EQ(BoxOf(rows[2]), Rect(490, 270, 300, 80));
}

TEST_F(UITest, ExpandingRowSharesTheSpaceAndControlledSizesFillIt) {
    SceneObject* canvas = MakeCanvas();
    SceneObject* row = MakeBox("Row", canvas, {620, 100});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 10;
    layout->padding = {10, 10, 0, 0};
    // The layout now sets the children's sizes, and the 50x50 they are made with no longer counts.
    layout->childControlWidth = layout->childControlHeight = true;
    SceneObject* a = MakeBox("A", row, {50, 50});
    SceneObject* b = MakeBox("B", row, {50, 50});
    AddImage(a);
    AddImage(b);
    harness.RunFrames(1);
    // (620 - 20 padding - 10 spacing) / 2 = 295 each, the full height.
    EXPECT_EQ(BoxOf(a), Rect(340, 310, 295, 100));
    // The row's left edge is 640 - 310 = 330; padding, the first box and the gap give 330 + 10 +
    // 295 + 10 = 645.
    EXPECT_EQ(BoxOf(b), Rect(645, 310, 295, 100));
}

TEST_F(UITest, GridFillsRowsAndFitterSizesTheContentToThem) {
    SceneObject* canvas = MakeCanvas();
    // The height starts at zero and is left to the fitter.
    SceneObject* grid = MakeBox("Grid", canvas, {330, 0});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 50};
    layout->spacing = {10, 5};
    grid->AddComponent<ContentSizeFitter>()->fitHeight = true;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 7; ++i) {
        cells.push_back(MakeBox("Cell" + std::to_string(i), grid, {1, 1}));
        AddImage(cells.back());
    }
    // A hidden cell takes no place in the grid: cells 0, 2 and 3 form the first row, and cell 4
    // starts the second.
    cells[1]->SetActive(false);
    harness.RunFrames(1);
    // Three columns fit in 330; six active cells make two rows: 50 + 5 + 50.
    EXPECT_FLOAT_EQ(grid->GetRectTransform()->Size().y, 105.0f);
    // The box grows evenly round its middle, so half of the new height lies above 360.
    const float top = 360.0f + 105.0f / 2;
    EXPECT_EQ(BoxOf(cells[0]), Rect(475, top - 50, 100, 50));
    EXPECT_EQ(BoxOf(cells[2]), Rect(585, top - 50, 100, 50));
    EXPECT_EQ(BoxOf(cells[4]), Rect(475, top - 105, 100, 50));
}

TEST_F(UITest, ScalerMatchesWidthHeightOrBetween) {
    SceneObject* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE;
    scaler->referenceResolution = {640, 720};
    struct Case {
        float match;
        float factor;
    };
    // A 1280x720 screen is twice the reference width and once its height.
    for (const Case& c : {Case{0.0f, 2.0f}, Case{1.0f, 1.0f}, Case{0.5f, std::sqrt(2.0f)}}) {
        scaler->matchWidthOrHeight = c.match;
        // Halfway is a blend of powers, 2^0.5 * 1^0.5, about 1.414, and not the plain average of
        // 1.5.
        EXPECT_NEAR(scaler->FactorFor(1280, 720), c.factor, 1e-5f) << c.match;
    }
    scaler->matchWidthOrHeight = 0.0f;
    // Canvas units are scaled into pixels: a box anchored to the top-right corner with a 10-unit margin.
    SceneObject* badge = MakeBox("Badge", canvas, {50, 20});
    RectTransform* box = badge->GetRectTransform();
    box->anchorMin = box->anchorMax = box->pivot = {1, 1};
    box->anchoredPosition = {-10, -10};
    AddImage(badge);
    harness.RunFrames(1);
    // At factor 2 the canvas is 1280 / 2 by 720 / 2 units, although the reference height is 720.
    EXPECT_EQ(canvas->GetRectTransform()->Size(), Vector2(640, 360));
    EXPECT_EQ(BoxOf(badge), Rect(1280 - 20 - 100, 720 - 20 - 40, 100, 40));
}

TEST_F(UITest, WorldPointsAndScreenPointsInCanvasUnits) {
    SceneObject* canvas = MakeCanvas();
    canvas->AddComponent<CanvasScaler>()->scaleFactor = 2.0f;
    harness.RunFrames(1);
    auto* c = canvas->GetComponent<Canvas>();
    EXPECT_EQ(c->ScreenToCanvas({640, 360}), Vector2(0, 0));
    // Canvas points count from the centre: (1280 - 640) / 2 = 320 and (720 - 360) / 2 = 180.
    EXPECT_EQ(c->ScreenToCanvas({1280, 720}), Vector2(320, 180));

    // A camera 5 units high around (10, 0): its top-right corner is the canvas's (320, 180).
    SceneObject* eye = SceneObject::Create("MainCamera");
    eye->GetTransform().SetPosition({10, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    // The view is as wide as the screen's shape makes it: 5 * 16 / 9, about 8.89 units to each
    // side.
    const float halfWidth = 5.0f * 1280.0f / 720.0f;
    const Vector2 corner = c->WorldToCanvas(*camera, {10 + halfWidth, 5, 0});
    EXPECT_NEAR(corner.x, 320.0f, 1e-3f);
    EXPECT_NEAR(corner.y, 180.0f, 1e-3f);
    EXPECT_EQ(c->WorldToCanvas(*camera, {10, 0, 0}), Vector2(0, 0));
}

}  // namespace
}  // namespace gromble::test
