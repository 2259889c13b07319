#include "platform/render/draw_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

namespace Platform::DrawLayout {

float GreyStrength(const ImageStyle& style) {
    return std::isfinite(style.greyscale) ? std::clamp(style.greyscale, 0.0f, 1.0f) : 0.0f;
}

ImageQuad FillImage(const Rect& destination, const ImageStyle& style) {
    ImageQuad quad{destination};
    if (style.fill == FillMethod::None) {
        return quad;
    }
    const float amount = std::isfinite(style.fillAmount) ? std::clamp(style.fillAmount, 0.0f, 1.0f) : 0.0f;
    if (amount >= 1.0f) {
        return quad;
    }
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

Vector2 PlaceTextBlock(const Rect& box, Vector2 blockSize, const TextStyle& style) {
    float x = box.x;
    if (style.alignment == TextAlignment::Center) {
        x = box.x + (box.width - blockSize.x) * 0.5f;
    } else if (style.alignment == TextAlignment::Right) {
        x = box.x + box.width - blockSize.x;
    }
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
