#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/math/vector.h"
#include "platform/render/clip_stack.h"
#include "platform/render/render_stats.h"
#include "platform/scene/rect.h"

namespace Platform {

// What every backend keeps of the frame it draws: whether a frame is open (BeginFrame to Present), the
// clip stack and the frame's counters. Calls outside the protocol throw std::logic_error naming the call.
class FrameState {
public:
    // Opens a frame on an output of `outputSize` with nothing clipped and the counters restarted.
    // Throws when a frame is already open.
    void Begin(Vector2Int outputSize);
    // Throws unless a frame is open; `call` names the backend call in the message.
    void Require(const char* call) const;
    // Closes the frame and counts it. Returns the number of PushClip calls that had no PopClip; hand it
    // to ThrowIfClipsOpen once the frame is out, so that an unbalanced frame is still shown.
    std::size_t End();
    static void ThrowIfClipsOpen(std::size_t openClips);

    void PushClip(const Rect& clip);
    void PopClip();

    // Counts a draw the way the batching backend makes calls: a draw that samples another texture than
    // the draw before it, or follows a clip change, starts a new call. ATLAS_PAGE is the shared page.
    static constexpr std::uint64_t ATLAS_PAGE = 0;
    void CountBatchedDraw(std::uint64_t texture);
    // Counts a draw from a texture no other draw samples (a call of its own).
    void CountOwnTextureDraw();

    bool InFrame() const { return _inFrame; }
    const ClipStack& Clip() const { return _clip; }
    RenderStats& Stats() { return _stats; }
    const RenderStats& Stats() const { return _stats; }

private:
    ClipStack _clip;
    RenderStats _stats;
    bool _inFrame = false;
    bool _batchOpen = false;
    std::uint64_t _batchTexture = 0;
    static constexpr std::uint64_t OWN_TEXTURE = ~std::uint64_t{0};
};

}  // namespace Platform
