#pragma once

#include <cstddef>
#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/rect.h"

namespace Platform {

// The nested clip rectangles of one frame. The current clip is the intersection of the output area
// and every pushed rectangle; drawing outside it can be skipped.
class ClipStack {
public:
    // Starts a frame on an output of the given size, with nothing pushed.
    void Reset(Vector2Int outputSize);
    // Narrows the clip to its intersection with `clip`.
    void Push(const Rect& clip);
    // Restores the clip before the matching Push. Throws std::logic_error when nothing is pushed.
    void Pop();

    std::size_t Depth() const { return _stack.size(); }
    // The current clip in output pixels (possibly empty).
    const Rect& Current() const { return _stack.empty() ? _output : _stack.back(); }
    bool CurrentIsEmpty() const { return Current().width <= 0.0f || Current().height <= 0.0f; }
    // Whether nothing of `bounds` would be visible: empty bounds, or bounds outside the current clip.
    bool Culls(const Rect& bounds) const;

private:
    Rect _output;
    std::vector<Rect> _stack;
};

}  // namespace Platform
