/*
 * Computes clip rectangles: the overlap of two rectangles, and the world rectangle a mask clips
 * to.
 */
#include "platform/ui/rect_mask.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace Platform {

Rect IntersectRects(const Rect& a, const Rect& b) {
    float minX = std::max(a.x, b.x);
    float minY = std::max(a.y, b.y);
    float maxX = std::min(a.x + a.width, b.x + b.width);
    float maxY = std::min(a.y + a.height, b.y + b.height);
    // Apart by a gap, as x spans 0..10 and 20..30, they yield zero size, never a negative one.
    if (maxX < minX || maxY < minY) {
        return Rect{minX, minY, 0.0f, 0.0f};
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

Rect RectMask::ClipRect() const {
    const RectTransform* rect = GetSceneObject().GetRectTransform();
    return rect != nullptr ? rect->WorldRect() : Rect{};
}

}  // namespace Platform
