#pragma once

#include "platform/scene/rect.h"

namespace Platform {

// A component that limits drawing and hit testing of its object's descendants to a world-space x/y
// rectangle (a mask, a scroll view's viewport). Clips nest by intersection.
class IClipper {
public:
    virtual ~IClipper() = default;
    virtual Rect ClipRect() const = 0;
};

// The overlap of two rectangles; an empty rectangle at `a`'s corner when they do not meet.
Rect IntersectRects(const Rect& a, const Rect& b);

}  // namespace Platform
