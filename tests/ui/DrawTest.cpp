/*
 * Builds small canvases with the UI fixture, runs a frame and reads the resulting draw commands
 * back by object name. One test walks a single image through several fill settings; the other
 * combines a cut sprite, a fading group, a disabled button and two sorted canvases. The draw list
 * is the outcome of a frame, so RunFrames stands between an edit and a look at the list.
 */
#include "UIFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"

namespace gromble::test {
namespace {

using namespace engine;

TEST_F(UITest, FillAmountCutsTheImageInTheDrawList) {
    SceneObject* canvas = MakeCanvas();
    Image* bar = AddImage(MakeBox("Bar", canvas, {200, 20}), {0, 1, 0, 1});
    struct Case {
        Image::Type type;
        Image::FillMethod method;
        float amount;
        DrawCommand::Fill fill;  // what the draw list says; none drawn at all when amount is 0
    };
    // Besides the three partial fills, the table holds the edges: a radial fill of 1.0 and a
    // SIMPLE image with amount 0.3 both come out uncut, with fill NONE.
    const Case cases[] = {
        {Image::Type::FILLED, Image::FillMethod::HORIZONTAL, 0.3f, DrawCommand::Fill::HORIZONTAL},
        {Image::Type::FILLED, Image::FillMethod::VERTICAL, 0.5f, DrawCommand::Fill::VERTICAL},
        {Image::Type::FILLED, Image::FillMethod::RADIAL_360, 0.75f, DrawCommand::Fill::RADIAL},
        {Image::Type::FILLED, Image::FillMethod::RADIAL_360, 1.0f, DrawCommand::Fill::NONE},
        {Image::Type::SIMPLE, Image::FillMethod::HORIZONTAL, 0.3f, DrawCommand::Fill::NONE},
        {Image::Type::FILLED, Image::FillMethod::HORIZONTAL, 0.0f, DrawCommand::Fill::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " " << c.amount);
        bar->type = c.type;
        bar->fillMethod = c.method;
        bar->SetFillAmount(c.amount);
        harness.RunFrames(1);
        const DrawCommand* drawn = Frame().FirstByObject("Bar");
        // An empty filled image yields no command, so this case must leave before the ASSERT_NE
        // below.
        if (c.type == Image::Type::FILLED && c.amount == 0.0f) {
            EXPECT_EQ(drawn, nullptr);
            continue;
        }
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->fill, c.fill);
        if (c.fill != DrawCommand::Fill::NONE) {
            EXPECT_FLOAT_EQ(drawn->fillAmount, c.amount);
        }
        // The quad is the whole box; the backend cuts it.
        EXPECT_EQ(drawn->Bounds(), (DrawRect{540, 350, 200, 20}));
        EXPECT_EQ(drawn->color, (Color{0, 1, 0, 1}));
    }
    // Amounts above 1 are clamped when set: 7.0 reads back as 1.0 without another frame.
    bar->SetFillAmount(7.0f);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
}

TEST_F(UITest, SpritesGroupsAndCanvasesShapeWhatIsDrawn) {
    SceneObject* back = MakeCanvas("Back", 1);
    SceneObject* front = MakeCanvas("Front", 2);
    SceneObject* panel = MakeFill("Panel", back);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // A sprite cut from the lower-right quarter of a 64x32 texture, 100 pixels a unit.
    auto sprite = Sprite::Create(Texture::Solid(64, 32, Color::White()));
    sprite->x = 32;
    sprite->y = 16;
    sprite->width = 32;
    sprite->height = 16;
    // This doubles the cut on screen: 32 / 50 * 100 = 64 wide and 16 / 50 * 100 = 32 high.
    sprite->pixelsPerUnit = 50;
    Image* icon = AddImage(MakeBox("Icon", panel, {1, 1}));
    icon->sprite = sprite;
    icon->material = std::make_shared<Material>("Grey");
    icon->SetNativeSize();
    AddImage(MakeBox("Cover", front, {10, 10}));
    int clicks = 0;
    Button* off = MakeButton("Off", panel, {10, 10}, {300, 0}, &clicks);
    off->SetInteractable(false);
    harness.RunFrames(1);

    const DrawCommand* drawn = Frame().FirstByObject("Icon");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Bounds(), (DrawRect{608, 344, 64, 32})) << "native size at 100 pixels a unit";
    // The cut starts at 32/64 and 16/32, both 0.5, and ends at the texture's far edges, 1.0.
    EXPECT_EQ(drawn->uv, (std::array<float, 4>{0.5f, 0.5f, 1.0f, 1.0f}));
    ASSERT_TRUE(drawn->material.has_value());
    EXPECT_EQ(drawn->material->GetEffect(), Material::Effect::GREY);
    EXPECT_FLOAT_EQ(drawn->color.a, 0.5f);
    // A button that cannot be pressed greys its face, inside the group's fade.
    EXPECT_EQ(Frame().FirstByObject("Off")->color, (Color{0.78f, 0.78f, 0.78f, 0.25f}));
    // Canvases draw by sorting order, and a later canvas is drawn over an earlier one.
    EXPECT_LT(Frame().IndexOf(drawn), Frame().IndexOf(Frame().FirstByObject("Cover")));
    back->GetComponent<Canvas>()->sortingOrder = 3;
    harness.RunFrames(1);
    // Back now sorts at 3 over Front's 2, so the order flips. Both commands are looked up again,
    // since drawn came from the earlier frame.
    EXPECT_GT(Frame().IndexOf(Frame().FirstByObject("Icon")), Frame().IndexOf(Frame().FirstByObject("Cover")));
}

}  // namespace
}  // namespace gromble::test
