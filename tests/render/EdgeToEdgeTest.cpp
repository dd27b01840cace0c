#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/backend/sdl/OffscreenPicture.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace gromble::test {
namespace {

using namespace engine;

// The ground is pieces laid edge to edge, meeting wherever the camera puts them, mostly at fractions of a
// pixel: each pixel column must be drawn by the piece that covers its centre, with nothing of what is behind
// showing between two pieces.
TEST(EdgeToEdgeTest, PiecesMeetingAtFractionsOfAPixelLeaveNoColumnBetweenThem) {
    struct Case {
        std::vector<float> edges;  // where the pieces start and end, left to right
    };
    const Case cases[] = {
        {{275.4287f, 341.1568f, 374.0208f, 571.2048f}},  // the far edge's fraction below the near one's
        {{78.2447f, 275.4287f, 341.1568f}},
        {{10.0f, 20.5f, 31.5f, 40.0f}},                  // halves
        {{0.9f, 1.1f, 2.9f, 3.1f, 60.0f}},               // pieces under a pixel wide
        {{100.0f, 164.0f, 228.0f}},                      // whole pixels
    };
    const auto red = Texture::Solid(200, 16, {1, 0, 0, 1}, "red");
    for (const Case& c : cases) {
        DrawList list;
        DrawCommand clear;
        clear.kind = DrawCommand::Kind::CLEAR;
        clear.viewport = {0, 0, 640, 40};
        clear.color = {0, 0, 1, 1};
        list.Add(clear);
        for (std::size_t i = 0; i + 1 < c.edges.size(); ++i) {
            DrawCommand piece;
            piece.viewport = clear.viewport;
            piece.texture = red;
            const float x0 = c.edges[i], x1 = c.edges[i + 1];
            piece.corners = {DrawPoint{x0, 5.25f}, DrawPoint{x1, 5.25f}, DrawPoint{x1, 30.75f}, DrawPoint{x0, 30.75f}};
            list.Add(piece);
        }
        const auto picture = OffscreenPicture::Draw(list, 640, 40);
        ASSERT_NE(picture, nullptr);
        // Every column whose centre lies on the pieces is red; the columns just outside them are not.
        const float first = c.edges.front(), last = c.edges.back();
        for (int x = std::max(0, static_cast<int>(first) - 2); x <= static_cast<int>(last) + 2; ++x) {
            const float centre = static_cast<float>(x) + 0.5f;
            const bool covered = centre >= first && centre < last;
            SCOPED_TRACE(testing::Message() << "pieces from " << first << " to " << last << ", column " << x);
            EXPECT_EQ(picture->GetPixel(x, 20).r > 0.5f, covered);
            EXPECT_EQ(picture->GetPixel(x, 20).b > 0.5f, !covered);
        }
        // Rows too: the top edge at 5.25 gives row 5 to the pieces, the bottom at 30.75 gives row 30.
        const int column = static_cast<int>(c.edges[0]) + 1;
        EXPECT_GT(picture->GetPixel(column, 5).r, 0.5f);
        EXPECT_GT(picture->GetPixel(column, 30).r, 0.5f);
        EXPECT_LT(picture->GetPixel(column, 4).r, 0.5f);
        EXPECT_LT(picture->GetPixel(column, 31).r, 0.5f);
    }
}

}  // namespace
}  // namespace gromble::test
