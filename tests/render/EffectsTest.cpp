#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/OffscreenPicture.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/SkyShading.h"
#include "engine/render/SphericalHarmonics.h"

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

TEST_F(EffectsTest, ARingTimerDrawsOnlyTheSweptPartOfItsBand) {
    // The band between 0.3 and 0.5 of the box from its centre: 60 to 100 pixels out here.
    DrawCommand quad = Quad({0, 0, 200, 200}, {1, 0, 0, 1});
    quad.material = Material("UI/Ring");
    quad.material->SetFloat("_Inner", 0.3f);
    quad.material->SetFloat("_Outer", 0.5f);
    struct Case {
        float percent;
        bool topRight, bottomRight, bottomLeft, topLeft;  // the band at 45, 135, 225 and 315 degrees
    };
    const Case cases[] = {{1.0f, true, true, true, true}, {0.3f, true, false, false, false},
                          {0.55f, true, true, false, false}, {0.0f, false, false, false, false}};
    const int r = 80 * 707 / 1000;  // 80 pixels out, on the diagonals
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        quad.material->SetFloat("_Percent", c.percent);
        auto picture = Draw(quad);
        ASSERT_TRUE(picture);
        EXPECT_EQ(Red(*picture, 100 + r, 100 - r) > 0.9f, c.topRight);
        EXPECT_EQ(Red(*picture, 100 + r, 100 + r) > 0.9f, c.bottomRight);
        EXPECT_EQ(Red(*picture, 100 - r, 100 + r) > 0.9f, c.bottomLeft);
        EXPECT_EQ(Red(*picture, 100 - r, 100 - r) > 0.9f, c.topLeft);
        EXPECT_LT(Red(*picture, 100, 100), 0.1f) << "the middle stays clear";
        EXPECT_LT(Red(*picture, 100, 145), 0.1f) << "inside the inner radius";
    }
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

TEST_F(EffectsTest, AColourMixMovesASpriteTowardsItsMixColourAndKeepsItsOutline) {
    // A picture red on its left half and clear on its right.
    std::vector<std::uint8_t> pixels(20 * 20 * 4, 0);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x) {
            pixels[(y * 20 + x) * 4] = 255;
            pixels[(y * 20 + x) * 4 + 3] = 255;
        }
    }
    struct Case {
        const char* name;
        float ratio;
        bool textured;
        bool blueMix;     // "_MixColor" set to blue; white when unset
        float red, green, blue;  // at the picture's red half (or the solid quad)
    };
    const Case cases[] = {
        {"no mix", 0.0f, true, false, 1, 0, 0},        {"half way to white", 0.5f, true, false, 1, 0.5f, 0.5f},
        {"all white", 1.0f, true, false, 1, 1, 1},     {"past full is full", 3.0f, true, false, 1, 1, 1},
        {"half way to blue", 0.5f, true, true, 0.5f, 0, 0.5f}, {"a solid quad", 0.5f, false, false, 1, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCommand quad = Quad({0, 0, 200, 200}, c.textured ? Color::White() : Color(1, 0, 0, 1));
        if (c.textured) quad.texture = Texture::FromPixels(20, 20, pixels);
        quad.material = Material("Sprite");
        quad.material->SetFloat("_MixRatio", c.ratio);
        if (c.blueMix) quad.material->SetColor("_MixColor", {0, 0, 1, 1});
        EXPECT_FLOAT_EQ(quad.MixRatio(), std::min(c.ratio, 1.0f));
        auto picture = Draw(quad);
        ASSERT_TRUE(picture);
        const Color mixed = picture->GetPixel(50, 100);
        EXPECT_NEAR(mixed.r, c.red, 0.03f);
        EXPECT_NEAR(mixed.g, c.green, 0.03f);
        EXPECT_NEAR(mixed.b, c.blue, 0.03f);
        // The clear half lets the black through: the mix colours the picture, not its box.
        if (c.textured) {
            EXPECT_LT(picture->GetPixel(150, 100).r + picture->GetPixel(150, 100).g, 0.05f);
        }
    }
}

TEST_F(EffectsTest, ScrollAndWaterWrapTheirPictureRoundAtItsOffset) {
    // Red on the picture's left half, blue on its right; drawn with the offset 0.25 the quad shows, from its
    // left, the last quarter of the red, the blue, then the first quarter of the red.
    std::vector<std::uint8_t> pixels(20 * 4 * 4, 255);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* p = &pixels[(y * 20 + x) * 4];
            p[0] = x < 10 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 10 ? 0 : 255;
        }
    }
    const auto texture = Texture::FromPixels(20, 4, pixels);
    const auto blue = [](const Texture& t, int x, int y) { return t.GetPixel(x, y).b; };
    for (const char* shader : {"Scroll", "Sprite", "Water"}) {
        SCOPED_TRACE(shader);
        DrawCommand quad = Quad({0, 0, 200, 200}, Color::White());
        quad.texture = texture;
        quad.material = Material(shader);
        quad.textureOffset = {0.25f, 0.0f};
        auto picture = Draw(quad);
        ASSERT_TRUE(picture);
        for (int x : {10, 40}) EXPECT_GT(Red(*picture, x, 120), 0.9f) << x;
        for (int x : {60, 100, 140}) EXPECT_GT(blue(*picture, x, 120), 0.9f) << x;
        for (int x : {160, 190}) EXPECT_GT(Red(*picture, x, 120), 0.9f) << x;
    }

    // Water: the surface dips by up to a quarter of the height where the sine is highest (a quarter of a wave
    // in), and not at all where it is lowest.
    DrawCommand water = Quad({0, 0, 200, 200}, Color::White());
    water.texture = texture;
    water.material = Material("Water");
    water.material->SetFloat("_Amplitude", 0.25f);
    water.material->SetFloat("_WaveNumber", 2.0f * 3.14159265f);
    water.material->SetFloat("_Phase", 0.0f);
    auto waved = Draw(water);
    const auto drawnAt = [&](int x, int y) { return Red(*waved, x, y) + blue(*waved, x, y) > 0.5f; };
    EXPECT_FALSE(drawnAt(50, 30)) << "the crest dips the surface here";
    EXPECT_TRUE(drawnAt(50, 60));
    EXPECT_TRUE(drawnAt(150, 3)) << "the trough leaves the top edge";
    // Its glow lifts the surface's colour towards the glow colour.
    water.material->SetFloat("_Multiplier", 0.5f);
    water.material->SetColor("_GlowColor", {0, 1, 0, 1});
    auto glowing = Draw(water);
    EXPECT_GT(glowing->GetPixel(150, 2).g, 0.3f);
    EXPECT_LT(glowing->GetPixel(150, 198).g, 0.1f);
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

// The sky's three parts, drawn as the window does: each pixel shows what the shading gives its direction.
TEST_F(EffectsTest, SkyShowsItsLightingPartByPart) {
    // A sky bluer and brighter upwards, and lighting for the ground and the sun.
    SphericalHarmonics sky;
    for (int c = 0; c < 3; ++c) {
        sky.coefficients[c][0] = 0.3f + 0.5f * static_cast<float>(c);
        sky.coefficients[c][2] = 0.4f * static_cast<float>(c);
    }
    const SphericalHarmonics::PackedVectors packed = sky.Pack();
    auto globals = std::make_shared<ShaderGlobals::Vectors>();
    (*globals)["groundColor"] = {0.2f, 0.5f, 0.1f, 1};
    (*globals)["lightColor"] = {2.0f, 1.0f, 0.5f, 1};
    (*globals)["lightDir"] = {0, 0.6f, 0.8f, 0};
    for (int i = 0; i < SphericalHarmonics::PACKED_COUNT; ++i) {
        (*globals)["My" + std::string(SphericalHarmonics::PACKED_NAMES[i])] = packed[i];
    }
    auto part = [&](float which) {
        DrawCommand quad = Quad({0, 0, 200, 200}, Color::White());
        quad.material = Material("Sky");
        quad.material->SetFloat("_Part", which);
        for (int i = 0; i < SphericalHarmonics::PACKED_COUNT; ++i) {
            quad.material->SetVector(std::string(SphericalHarmonics::PACKED_NAMES[i]), packed[i]);
        }
        quad.globals = globals;
        return quad;
    };
    auto near = [](const Color& seen, const Color& expected) {
        return std::abs(seen.r - expected.r) < 0.03f && std::abs(seen.g - expected.g) < 0.03f &&
               std::abs(seen.b - expected.b) < 0.03f;
    };
    // Pixel (x, y) of the 200 x 200 quad is the disc's point (u, v).
    auto at = [](int x, int y) { return SkyShading::DomeDirection((x + 0.5f) / 100.0f - 1.0f, 1.0f - (y + 0.5f) / 100.0f); };

    const DrawCommand dome = part(0);
    auto picture = Draw(dome);
    ASSERT_TRUE(picture);
    for (const auto& [x, y] : {std::pair{100, 100}, {100, 20}, {40, 60}, {150, 170}}) {
        const Color expected = SkyShading::Displayed(SkyShading::Dome(dome, at(x, y)));
        EXPECT_TRUE(near(picture->GetPixel(x, y), expected)) << "dome at " << x << "," << y;
    }
    EXPECT_LT(picture->GetPixel(100, 20).r, picture->GetPixel(100, 20).b) << "bluer upwards";
    EXPECT_TRUE(near(picture->GetPixel(3, 3), Color::Black())) << "outside the disc";

    const DrawCommand ground = part(1);
    picture = Draw(ground);
    EXPECT_TRUE(near(picture->GetPixel(100, 60), Color::Black())) << "the ground is the lower half only";
    for (const auto& [x, y] : {std::pair{100, 160}, {60, 110}}) {
        const Color expected = SkyShading::Displayed(SkyShading::Ground(ground, at(x, y)));
        EXPECT_TRUE(near(picture->GetPixel(x, y), expected)) << "ground at " << x << "," << y;
    }
    EXPECT_TRUE(near(picture->GetPixel(3, 197), Color::Black())) << "outside the disc";

    // The sun: its own shape in the light's hue at full brightness.
    DrawCommand sun = part(2);
    sun.shape = DrawCommand::Shape::ELLIPSE;
    picture = Draw(sun);
    EXPECT_TRUE(near(picture->GetPixel(100, 100), SkyShading::Displayed({1.0f, 0.5f, 0.25f})));
    EXPECT_TRUE(near(picture->GetPixel(3, 3), Color::Black()));
}

}  // namespace
}  // namespace gromble::test
