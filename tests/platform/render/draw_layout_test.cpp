/*
 * Checks the geometry of drawing an image, without drawing anything. LayoutImage cuts a
 * destination into quads, each with its place and its share of the texture: up to nine for a
 * sliced image, one for a plain image, none for an empty fill. DrawnScale tells how many output
 * pixels a texture pixel gets where stretching is not intended. Destinations have y growing
 * upwards, while v runs from 0 at the top of the texture.
 */
#include "platform/render/draw_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace Platform {
namespace {

using ::testing::ElementsAreArray;

// "x,y wxh u0-u1 v0-v1", rounded so that float noise does not matter.
std::vector<std::string> Describe(const ImagePieces& pieces) {
    std::vector<std::string> described;
    for (const ImageQuad& piece : pieces.View()) {
        std::ostringstream out;
        // Four significant digits still show a cut such as 0.4625 in full.
        out.precision(4);
        const Rect& place = piece.destination;
        out << place.x << "," << place.y << " " << place.width << "x" << place.height << " u" << piece.u0
            << "-" << piece.u1 << " v" << piece.v0 << "-" << piece.v1;
        described.push_back(out.str());
    }
    return described;
}

// Leaves the remaining style fields at their defaults; without a fill method the amount stays 1.
ImageStyle Sliced(RectOffset border, float scale, FillMethod fill = FillMethod::None, float amount = 1.0f) {
    ImageStyle style;
    style.slice = border;
    style.sliceScale = scale;
    style.fill = fill;
    style.fillAmount = amount;
    return style;
}

// A 20x10 texture whose border differs on every side (left 4, right 6, top 2, bottom 3), so a swapped
// side shows; drawn at 2 output pixels per texture pixel unless a case says otherwise.
constexpr Vector2Int TEXTURE{20, 10};
constexpr RectOffset BORDER{4.0f, 6.0f, 2.0f, 3.0f};

// One drawing and the quads expected from it. Their order is compared too, so LayoutImage has to
// emit them row by row.
struct SliceCase {
    const char* name;
    Rect destination;
    ImageStyle style;
    std::vector<std::string> pieces;  // top row first, left to right
};

// In the first case the borders of 4, 6, 2 and 3 become 8, 12, 4 and 6 output pixels at scale 2.
// That leaves 100 - 8 - 12 = 80 by 50 - 4 - 6 = 40 for the centre, and the top row starts at 20 +
// 50 - 4 = 66. The texture is cut at u 4/20 = 0.2 and 1 - 6/20 = 0.7, and at v 0.2 and 0.7.
TEST(DrawLayout, SlicedImagesKeepTheirBorderAndStretchTheRest) {
    // In a 10x5 destination the borders need 20x10, so they are halved and no centre remains.
    // Borders of 15 and 15 on a texture 20 wide become 10 and 10, and the middle repeats u 0.5. A
    // horizontal fill of 0.5 ends at x 60, so the centre keeps 42 of 80 pixels and u ends at 0.2 +
    // 0.5 * 42/80 = 0.4625. A vertical fill of 0.52 shows 26 pixels from the bottom: 6 of border
    // and 20 of centre, from v 0.45.
    const std::vector<SliceCase> cases{
        {"corners unscaled, edges and centre stretched",
         Rect{10, 20, 100, 50},
         Sliced(BORDER, 2.0f),
         {"10,66 8x4 u0-0.2 v0-0.2", "18,66 80x4 u0.2-0.7 v0-0.2", "98,66 12x4 u0.7-1 v0-0.2",
          "10,26 8x40 u0-0.2 v0.2-0.7", "18,26 80x40 u0.2-0.7 v0.2-0.7", "98,26 12x40 u0.7-1 v0.2-0.7",
          "10,20 8x6 u0-0.2 v0.7-1", "18,20 80x6 u0.2-0.7 v0.7-1", "98,20 12x6 u0.7-1 v0.7-1"}},
        {"smaller than the borders: the corners shrink in proportion, nothing else shows",
         Rect{0, 0, 10, 5},
         Sliced(BORDER, 2.0f),
         {"0,3 4x2 u0-0.2 v0-0.2", "4,3 6x2 u0.7-1 v0-0.2", "0,0 4x3 u0-0.2 v0.7-1",
          "4,0 6x3 u0.7-1 v0.7-1"}},
        {"a border wider than the texture shrinks to it; no top or bottom border slices one row",
         Rect{0, 0, 100, 10},
         Sliced(RectOffset{15, 15, 0, 0}, 1.0f),
         {"0,0 10x10 u0-0.5 v0-1", "10,0 80x10 u0.5-0.5 v0-1", "90,0 10x10 u0.5-1 v0-1"}},
        {"a horizontal fill cuts the pieces at its edge",
         Rect{10, 20, 100, 50},
         Sliced(BORDER, 2.0f, FillMethod::Horizontal, 0.5f),
         {"10,66 8x4 u0-0.2 v0-0.2", "18,66 42x4 u0.2-0.4625 v0-0.2", "10,26 8x40 u0-0.2 v0.2-0.7",
          "18,26 42x40 u0.2-0.4625 v0.2-0.7", "10,20 8x6 u0-0.2 v0.7-1", "18,20 42x6 u0.2-0.4625 v0.7-1"}},
        {"a vertical fill shows the bottom rows up to its edge",
         Rect{10, 20, 100, 50},
         Sliced(BORDER, 2.0f, FillMethod::Vertical, 0.52f),
         {"10,26 8x20 u0-0.2 v0.45-0.7", "18,26 80x20 u0.2-0.7 v0.45-0.7", "98,26 12x20 u0.7-1 v0.45-0.7",
          "10,20 8x6 u0-0.2 v0.7-1", "18,20 80x6 u0.2-0.7 v0.7-1", "98,20 12x6 u0.7-1 v0.7-1"}},
        {"an empty fill shows nothing",
         Rect{10, 20, 100, 50},
         Sliced(BORDER, 2.0f, FillMethod::Vertical, 0.0f),
         {}},
        {"an unsliced image is one quad, filled as before",
         Rect{0, 0, 100, 10},
         Sliced(RectOffset{}, 2.0f, FillMethod::Horizontal, 0.25f),
         {"0,0 25x10 u0-0.25 v0-1"}},
    };
    for (const SliceCase& c : cases) {
        EXPECT_THAT(Describe(DrawLayout::LayoutImage(c.destination, TEXTURE, c.style)),
                    ElementsAreArray(c.pieces))
            << c.name;
    }
}

// Of the 20x10 texture: a plain image counts its larger side's scale; a sliced one its border's, shrunk
// with it in a small destination, and the whole of a side that has no border.
TEST(DrawLayout, DrawnScaleCountsWhatIsNotStretchedByDesign) {
    // For the plain 10x30 image the sides scale by 10/20 and 30/10, so 3 counts; a partial fill
    // does not change the result. The squeezed border needs 10x5 but gets 5x2.5, which halves its
    // scale of 1. With no top or bottom border the height scales by 30/10 = 3, more than the
    // border's 0.5.
    struct ScaleCase {
        const char* name;
        Rect destination;
        ImageStyle style;
        float scale;
    };
    const ScaleCase cases[] = {
        {"plain, at half size", {0, 0, 10, 5}, ImageStyle{}, 0.5f},
        {"plain, stretched along one side", {0, 0, 10, 30}, ImageStyle{}, 3.0f},
        {"plain, part filled", {0, 0, 40, 20}, Sliced(RectOffset{}, 1.0f, FillMethod::Vertical, 0.1f), 2.0f},
        {"sliced, its middle stretched far", {0, 0, 400, 300}, Sliced(RectOffset{4, 6, 2, 3}, 0.5f), 0.5f},
        {"sliced, its border squeezed into a small destination",
         {0, 0, 5, 2.5f},
         Sliced(RectOffset{4, 6, 2, 3}, 1.0f),
         0.5f},
        {"sliced left and right only: the whole height counts",
         {0, 0, 400, 30},
         Sliced(RectOffset{4, 6, 0, 0}, 0.5f),
         3.0f},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_FLOAT_EQ(DrawLayout::DrawnScale(c.destination, TEXTURE, c.style), c.scale) << c.name;
    }
    // A texture without size has no scale to divide out; the result is 0 instead of infinity or
    // NaN.
    EXPECT_EQ(DrawLayout::DrawnScale(Rect{0, 0, 10, 10}, Vector2Int{0, 0}, ImageStyle{}), 0.0f);
}

}  // namespace
}  // namespace Platform
