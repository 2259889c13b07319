/*
 * Computes where images, text and lines land in output pixels, without drawing anything.
 * LayoutImage is the main path for pictures: a plain style goes through FillImage as one quad,
 * while a sliced one is split by CutAxis on each axis and trimmed piece by piece by CutToFill.
 * DrawnScale reuses CutAxis, so its scale matches the borders that are laid out. Output y grows
 * upwards while texture v grows downwards, so vertical steps flip between the two. The functions
 * keep no state.
 */
#include "platform/render/draw_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

namespace Platform::DrawLayout {
namespace {

float FillFraction(const ImageStyle& style) {
    // The finite check comes first because clamp would pass NaN through; infinity also counts as
    // 0, so such a fill shows nothing.
    return std::isfinite(style.fillAmount) ? std::clamp(style.fillAmount, 0.0f, 1.0f) : 0.0f;
}

// 0 for a negative value or one that is not a number.
float NotBelowZero(float value) {
    // NaN fails the comparison and so becomes 0 as well.
    return value > 0.0f ? value : 0.0f;
}

// One axis of a sliced image, split into its leading border, middle and trailing border: where the
// four cuts lie in output pixels, and at which fractions of the texture.
struct AxisCuts {
    std::array<float, 4> position{};
    std::array<float, 4> fraction{};
};

// Texture fractions are fixed before the borders are scaled to output size, so shrinking them to
// fit the destination squeezes the border's picture instead of cropping it. For example, borders
// of 10 and 10 on a 40 pixel texture at scale 2 give fractions 0.25 and 0.75; over a length of 100
// from 0 the cuts lie at 0, 20, 80 and 100.
AxisCuts CutAxis(float start, float length, float lead, float trail, float textureSide, float scale) {
    lead = NotBelowZero(lead);
    trail = NotBelowZero(trail);
    if (lead + trail > textureSide) {
        // Borders of 12 and 8 on a 10 pixel texture shrink by 0.5 to 6 and 4, so the two inner
        // cuts meet and never cross.
        const float shrink = textureSide / (lead + trail);
        lead *= shrink;
        trail *= shrink;
    }
    length = NotBelowZero(length);
    float leadOut = lead * scale;
    float trailOut = trail * scale;
    // The same rule in output pixels: when the borders fill the whole length, the middle gets no
    // width and LayoutImage drops it.
    if (leadOut + trailOut > length) {
        const float shrink = length / (leadOut + trailOut);
        leadOut *= shrink;
        trailOut *= shrink;
    }
    return AxisCuts{{start, start + leadOut, start + length - trailOut, start + length},
                    {0.0f, lead / textureSide, 1.0f - trail / textureSide, 1.0f}};
}

// Cuts a piece to the part of the image that a fill up to `edge` (an x for horizontal fills, a y for
// vertical ones) shows; false when nothing of it shows.
bool CutToFill(ImageQuad& piece, FillMethod fill, float edge) {
    Rect& place = piece.destination;
    if (fill == FillMethod::Horizontal) {
        if (place.x >= edge) {
            return false;
        }
        if (place.x + place.width > edge) {
            // Needs the old width, so it runs before the width is cut. A piece at x 10, 20 wide,
            // showing u 0.25 to 0.75 and cut at 15, ends at u 0.375.
            piece.u1 = piece.u0 + (piece.u1 - piece.u0) * (edge - place.x) / place.width;
            place.width = edge - place.x;
            piece.whole = false;
        }
    } else if (fill == FillMethod::Vertical) {
        if (place.y >= edge) {
            return false;
        }
        if (place.y + place.height > edge) {
            // +Y is up: the piece loses its top rows, which are the texture's first.
            piece.v0 = piece.v1 - (piece.v1 - piece.v0) * (edge - place.y) / place.height;
            place.height = edge - place.y;
            piece.whole = false;
        }
    }
    return true;
}

}  // namespace

// Infinity counts as 0 too, not as full strength.
float GreyStrength(const ImageStyle& style) {
    return std::isfinite(style.greyscale) ? std::clamp(style.greyscale, 0.0f, 1.0f) : 0.0f;
}

ImageQuad FillImage(const Rect& destination, const ImageStyle& style) {
    ImageQuad quad{destination};
    if (style.fill == FillMethod::None) {
        return quad;
    }
    const float amount = FillFraction(style);
    if (amount >= 1.0f) {
        return quad;
    }
    // The quad and its texture range shrink by the same fraction, so the picture is uncovered
    // rather than squashed: a horizontal fill of 0.25 on a 200 pixel width draws 50 pixels with u
    // from 0 to 0.25.
    quad.whole = false;
    if (style.fill == FillMethod::Horizontal) {
        quad.destination.width *= amount;
        quad.u1 = amount;
    } else {
        // +Y is up, so the bottom of the rectangle is the texture's last rows.
        quad.destination.height *= amount;
        quad.v0 = 1.0f - amount;
    }
    return quad;
}

bool IsSliced(const ImageStyle& style) {
    const RectOffset& border = style.slice;
    return border.left > 0.0f || border.right > 0.0f || border.top > 0.0f || border.bottom > 0.0f;
}

ImagePieces LayoutImage(const Rect& destination, Vector2Int textureSize, const ImageStyle& style) {
    ImagePieces pieces;
    // A texture without size would make CutAxis divide by zero, so it takes the unsliced path.
    if (!IsSliced(style) || textureSize.x <= 0 || textureSize.y <= 0) {
        pieces.quads[0] = FillImage(destination, style);
        pieces.count = 1;
        return pieces;
    }
    const float scale = std::isfinite(style.sliceScale) ? NotBelowZero(style.sliceScale) : 0.0f;
    const RectOffset& border = style.slice;
    const AxisCuts columns = CutAxis(destination.x, destination.width, border.left, border.right,
                                     static_cast<float>(textureSize.x), scale);
    // Rows run bottom-up in output pixels; texture rows top-down.
    const AxisCuts rows = CutAxis(destination.y, destination.height, border.bottom, border.top,
                                  static_cast<float>(textureSize.y), scale);
    const float amount = FillFraction(style);
    const bool cut = style.fill != FillMethod::None && amount < 1.0f;
    // One edge is taken from the whole destination, so the fill runs across the pieces as if they
    // were a single image.
    const float edge = style.fill == FillMethod::Horizontal ? destination.x + destination.width * amount
                                                            : destination.y + destination.height * amount;
    // Row 2 is the top one because the cuts run bottom-up; counting down gives the top-first
    // order.
    for (int row = 2; row >= 0; --row) {
        for (int column = 0; column < 3; ++column) {
            ImageQuad piece;
            piece.destination = Rect::FromMinMax({columns.position[column], rows.position[row]},
                                                 {columns.position[column + 1], rows.position[row + 1]});
            piece.u0 = columns.fraction[column];
            piece.u1 = columns.fraction[column + 1];
            // Row fractions are measured from the bottom, v from the top. With a bottom border of
            // 6 on a 30 pixel texture, row 0 spans fractions 0 to 0.2 and so v 0.8 to 1.
            piece.v0 = 1.0f - rows.fraction[row + 1];
            piece.v1 = 1.0f - rows.fraction[row];
            piece.whole = false;
            // The negated tests also drop a piece whose size is NaN. The empty check precedes
            // CutToFill, which divides by that size.
            if (!(piece.destination.width > 0.0f) || !(piece.destination.height > 0.0f) ||
                (cut && !CutToFill(piece, style.fill, edge))) {
                continue;
            }
            pieces.quads[pieces.count++] = piece;
        }
    }
    return pieces;
}

float DrawnScale(const Rect& destination, Vector2Int textureSize, const ImageStyle& style) {
    if (textureSize.x <= 0 || textureSize.y <= 0) {
        return 0.0f;
    }
    const bool sliced = IsSliced(style);
    const float scale = std::isfinite(style.sliceScale) ? NotBelowZero(style.sliceScale) : 0.0f;
    auto side = [&](float length, float lead, float trail, int texturePixels) {
        const float textureSide = static_cast<float>(texturePixels);
        // A side without a border stretches as a whole, even when the other side is sliced.
        if (!sliced || NotBelowZero(lead) + NotBelowZero(trail) <= 0.0f) {
            return NotBelowZero(length) / textureSide;
        }
        const AxisCuts cuts = CutAxis(0.0f, length, lead, trail, textureSide, scale);
        // Border pixels shown divided by border pixels held in the texture. Borders of 10 and 10
        // at scale 2 show 40 pixels for 20, which is 2; in a length of only 20 they are squeezed
        // to 20 for 20, which is 1.
        const float shown = (cuts.position[1] - cuts.position[0]) + (cuts.position[3] - cuts.position[2]);
        const float held = (cuts.fraction[1] + 1.0f - cuts.fraction[2]) * textureSide;
        return shown / held;
    };
    const RectOffset& border = style.slice;
    return std::max(side(destination.width, border.left, border.right, textureSize.x),
                    side(destination.height, border.bottom, border.top, textureSize.y));
}

Vector2 PlaceTextBlock(const Rect& box, Vector2 blockSize, const TextStyle& style) {
    float x = box.x;
    if (style.alignment == TextAlignment::Center) {
        x = box.x + (box.width - blockSize.x) * 0.5f;
    } else if (style.alignment == TextAlignment::Right) {
        x = box.x + box.width - blockSize.x;
    }
    // Top alignment is the default: y grows upwards, so the block's lower edge lies its own height
    // below the box's top. A block taller than the box then sticks out at the bottom.
    float y = box.y + box.height - blockSize.y;
    if (style.verticalAlignment == TextVerticalAlignment::Middle) {
        y = box.y + (box.height - blockSize.y) * 0.5f;
    } else if (style.verticalAlignment == TextVerticalAlignment::Bottom) {
        y = box.y;
    }
    // Glyph bitmaps are drawn unscaled; whole pixels keep them sharp.
    return {std::round(x), std::round(y)};
}

float AlignLine(int blockWidth, int lineWidth, TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center:
            // Rounds down to a whole pixel: a line of 50 in a block of 101 starts at 25, not 25.5.
            return std::floor(static_cast<float>(blockWidth - lineWidth) * 0.5f);
        case TextAlignment::Right:
            return static_cast<float>(blockWidth - lineWidth);
        case TextAlignment::Left:
            break;
    }
    return 0.0f;
}

Rect LineBounds(std::span<const Vector2> points, float thickness) {
    if (points.empty()) {
        return {};
    }
    // Starts from an inverted range so that the first point replaces both ends; without the early
    // return, no points would leave it inverted.
    Vector2 min{std::numeric_limits<float>::max()};
    Vector2 max{std::numeric_limits<float>::lowest()};
    for (const Vector2& point : points) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    // A miter join reaches at most a full thickness from its point.
    const float reach = std::max(0.0f, thickness);
    return Rect::FromMinMax(min - Vector2{reach}, max + Vector2{reach});
}

}  // namespace Platform::DrawLayout
