#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/sdl/OffscreenPicture.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace gromble::test {
namespace {

using namespace engine;

// The window backend's effects, drawn in memory: a 200x200 picture, black, with one quad over it.
class EffectsTest : public ::testing::Test {
protected:
    static DrawCommand Quad(DrawRect r, Color color) {
        DrawCommand quad;
        quad.kind = DrawCommand::Kind::QUAD;
        quad.corners = {DrawPoint{r.x, r.y}, DrawPoint{r.x + r.width, r.y}, DrawPoint{r.x + r.width, r.y + r.height},
                        DrawPoint{r.x, r.y + r.height}};
        quad.color = color;
        return quad;
    }
    std::shared_ptr<Texture> Draw(DrawCommand command) {
        DrawList list;
        DrawCommand clear;
        clear.kind = DrawCommand::Kind::CLEAR;
        clear.viewport = {0, 0, 200, 200};
        clear.color = Color::Black();
        list.Add(clear);
        list.Add(std::move(command));
        return OffscreenPicture::Draw(list, 200, 200);
    }
    static float Red(const Texture& t, int x, int y) { return t.GetPixel(x, y).r; }
};

TEST_F(EffectsTest, FillsCutTheQuad) {
    DrawCommand quad = Quad({0, 0, 200, 200}, {1, 0, 0, 1});
    quad.material = Material("HorizontalFill");
    quad.material->SetFloat("_FillAmount", 0.25f);
    auto picture = Draw(quad);
    ASSERT_TRUE(picture);
    EXPECT_GT(Red(*picture, 40, 100), 0.9f);
    EXPECT_LT(Red(*picture, 60, 100), 0.1f);

    // A quarter of a radial sweep from the top, clockwise: the top-right quarter.
    quad.material = Material("RadialFill");
    quad.material->SetFloat("_FillAmount", 0.25f);
    picture = Draw(quad);
    EXPECT_GT(Red(*picture, 150, 50), 0.9f);
    EXPECT_LT(Red(*picture, 50, 50), 0.1f);
    EXPECT_LT(Red(*picture, 150, 150), 0.1f);

    // The UI's own fill amount cuts from the bottom for a vertical fill.
    quad.material.reset();
    quad.fill = DrawCommand::Fill::VERTICAL;
    quad.fillAmount = 0.5f;
    picture = Draw(quad);
    EXPECT_GT(Red(*picture, 100, 150), 0.9f);
    EXPECT_LT(Red(*picture, 100, 50), 0.1f);
    quad.fillAmount = 0.0f;
    picture = Draw(quad);
    EXPECT_LT(Red(*picture, 100, 150), 0.1f);
}

TEST_F(EffectsTest, BlurSoftensAnEdgeAndFlipsMirrorThePicture) {
    // A picture red on its left half, black on its right.
    std::vector<std::uint8_t> pixels(20 * 20 * 4, 0);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x) {
            pixels[(y * 20 + x) * 4] = 255;
            pixels[(y * 20 + x) * 4 + 3] = 255;
        }
        for (int x = 10; x < 20; ++x) pixels[(y * 20 + x) * 4 + 3] = 255;
    }
    DrawCommand quad = Quad({0, 0, 200, 200}, Color::White());
    quad.texture = Texture::FromPixels(20, 20, pixels);
    auto sharp = Draw(quad);
    EXPECT_GT(Red(*sharp, 95, 100), 0.9f);
    EXPECT_LT(Red(*sharp, 105, 100), 0.1f);
    quad.flipX = true;
    auto mirrored = Draw(quad);
    EXPECT_LT(Red(*mirrored, 50, 100), 0.1f);
    EXPECT_GT(Red(*mirrored, 150, 100), 0.9f);
    quad.flipX = false;
    quad.material = Material("Blur");
    quad.material->SetFloat("_BlurSize", 3.0f);
    auto soft = Draw(quad);
    const float edge = Red(*soft, 105, 100);
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(edge, 0.8f);
    EXPECT_GT(Red(*soft, 20, 100), 0.9f);
}

TEST_F(EffectsTest, EnvironmentTransitionUncoversACircleThatGrows) {
    DrawCommand pass = Quad({0, 0, 200, 200}, Color::White());
    pass.kind = DrawCommand::Kind::BLIT;
    pass.texture = Texture::Solid(8, 8, {1, 0, 0, 1});
    pass.material = Material("EnvTransition");
    // Half a 10 x 10 view; the start point two units right of the camera.
    pass.material->SetVector("_DisplayInfo", {5, 5, 2, 0});
    struct Case {
        float progress;
        float redAtStart;   // at the start point (140, 100)
        float redAtCorner;  // the farthest corner (0, 0)
    };
    const Case cases[] = {{0.0f, 1, 1}, {0.3f, 0, 1}, {1.0f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        pass.material->SetFloat("_NormalizedTime", c.progress);
        auto picture = Draw(pass);
        ASSERT_TRUE(picture);
        EXPECT_NEAR(Red(*picture, 140, 100), c.redAtStart, 0.05f);
        EXPECT_NEAR(Red(*picture, 1, 1), c.redAtCorner, 0.05f);
    }
}

}  // namespace
}  // namespace gromble::test
