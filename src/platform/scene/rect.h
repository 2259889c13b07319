#pragma once

#include "platform/math/vector.h"

namespace Platform {

// An axis-aligned rectangle: its lower-left corner (x, y, +Y up) and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect FromMinMax(const Vector2& min, const Vector2& max) {
        return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
    }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Whether the point lies inside or on the border.
    bool Contains(const Vector2& point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }

    friend bool operator==(const Rect& left, const Rect& right) = default;
};

// Widths on the four sides of a rectangle: a layout's inner margins, a sliced picture's border, a hit
// area's extra room.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace Platform
