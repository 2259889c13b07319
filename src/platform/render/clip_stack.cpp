/*
 * Narrows drawing to nested rectangles and tells which draws can be skipped. Push stores the
 * finished intersection with the clip before it, so the top entry alone is the current clip and
 * Pop only drops it. Reset must run first in each frame, as it sets the output area that applies
 * while nothing is pushed.
 */
#include "platform/render/clip_stack.h"

#include <algorithm>
#include <stdexcept>

namespace Platform {

void ClipStack::Reset(Vector2Int outputSize) {
    _output = Rect{0.0f, 0.0f, static_cast<float>(outputSize.x), static_cast<float>(outputSize.y)};
    _stack.clear();
}

void ClipStack::Push(const Rect& clip) {
    const Rect& current = Current();
    const float minX = std::max(current.x, clip.x);
    const float minY = std::max(current.y, clip.y);
    const float maxX = std::min(current.x + current.width, clip.x + clip.width);
    const float maxY = std::min(current.y + current.height, clip.y + clip.height);
    // Disjoint clips would give a negative size; at 0 the entry still exists for its Pop, and
    // Culls rejects everything under it.
    _stack.push_back(Rect{minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)});
}

void ClipStack::Pop() {
    if (_stack.empty()) {
        throw std::logic_error(
            "Renderer: PopClip without a matching PushClip; pair every PushClip with one PopClip");
    }
    _stack.pop_back();
}

bool ClipStack::Culls(const Rect& bounds) const {
    if (bounds.width <= 0.0f || bounds.height <= 0.0f || CurrentIsEmpty()) {
        return true;
    }
    const Rect& clip = Current();
    // Bounds that only touch the clip's edge count as outside.
    return bounds.x >= clip.x + clip.width || bounds.y >= clip.y + clip.height ||
           bounds.x + bounds.width <= clip.x || bounds.y + bounds.height <= clip.y;
}

}  // namespace Platform
