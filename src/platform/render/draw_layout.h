#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/math/vector.h"
#include "platform/render/render_backend.h"
#include "platform/scene/rect.h"

namespace Platform {

// The visible part of an image after filling: where it goes and which part of the texture it shows,
// as texture fractions with v = 0 at the texture's top row.
struct ImageQuad {
    Rect destination;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    // True when the whole texture is shown.
    bool whole = true;
};

// The pieces an image is drawn in, at most nine.
struct ImagePieces {
    std::array<ImageQuad, 9> quads{};
    std::size_t count = 0;
    std::span<const ImageQuad> View() const { return {quads.data(), count}; }
};

// Draw-call arithmetic that every backend shares, so that the headless backend culls and counts
// exactly what the real one draws.
namespace DrawLayout {

// Greyscale strengths closer than this to 0 or 1 draw one copy (colour or grey) only.
constexpr float GREY_EPSILON = 1.0f / 512.0f;

// The style's greyscale strength clamped to 0..1 (0 for a value that is not a number).
float GreyStrength(const ImageStyle& style);

// The part of `destination` an image with this style fills; an empty rectangle when nothing shows.
// Horizontal fills grow from the left, vertical fills from the bottom.
ImageQuad FillImage(const Rect& destination, const ImageStyle& style);

// Whether the style slices the picture (any side of its border is wider than 0).
bool IsSliced(const ImageStyle& style);

// What an image of `textureSize` pixels draws in `destination`: the one quad of FillImage, or for a
// sliced style its corners, edges and centre (top row first, left to right), those with an area only,
// cut to the part the fill shows. A border wider than the texture, or than the destination at the
// style's sliceScale, shrinks its two sides in proportion.
ImagePieces LayoutImage(const Rect& destination, Vector2Int textureSize, const ImageStyle& style);

// Output pixels per texture pixel at which an image of `textureSize` shows in `destination` with the
// style: the larger of its two sides' scales, where a sliced side counts its border only (its middle
// stretches by design). The fill does not change it.
float DrawnScale(const Rect& destination, Vector2Int textureSize, const ImageStyle& style);

// Lower-left corner, in whole output pixels, of a text block of `blockSize` aligned in `box`.
Vector2 PlaceTextBlock(const Rect& box, Vector2 blockSize, const TextStyle& style);

// Horizontal offset of a line `lineWidth` wide inside a block `blockWidth` wide.
float AlignLine(int blockWidth, int lineWidth, TextAlignment alignment);

// Bounding rectangle of a polyline drawn `thickness` wide.
Rect LineBounds(std::span<const Vector2> points, float thickness);

}  // namespace DrawLayout
}  // namespace Platform
