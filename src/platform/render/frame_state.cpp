/*
 * Guards the order of calls in a frame and counts what is drawn in it. Begin opens the frame,
 * pushes, pops and End require it to be open, and End closes it. The batch fields remember the
 * last counted texture, so that the counters can tell when a draw needs a new call.
 */
#include "platform/render/frame_state.h"

#include <stdexcept>
#include <string>

namespace Platform {

void FrameState::Begin(Vector2Int outputSize) {
    if (_inFrame) {
        throw std::logic_error(
            "Renderer: BeginFrame while a frame is open; call Present to end the frame first");
    }
    _clip.Reset(outputSize);
    // Only this total survives from frame to frame; the other counters restart.
    const long long presented = _stats.framesPresented;
    _stats = RenderStats{};
    _stats.framesPresented = presented;
    _inFrame = true;
    _batchOpen = false;
}

void FrameState::Require(const char* call) const {
    if (!_inFrame) {
        throw std::logic_error(std::string("Renderer: ") + call +
                               " outside a frame; call BeginFrame first and Present at the end");
    }
}

std::size_t FrameState::End() {
    Require("Present");
    _inFrame = false;
    ++_stats.framesPresented;
    // The depth stays readable after closing because only the next Begin resets the clip stack.
    return _clip.Depth();
}

void FrameState::ThrowIfClipsOpen(std::size_t openClips) {
    if (openClips != 0) {
        throw std::logic_error(
            "Renderer: " + std::to_string(openClips) +
            " PushClip call(s) of the frame had no PopClip; pair every PushClip with one PopClip");
    }
}

void FrameState::CountBatchedDraw(std::uint64_t texture) {
    // Draws from textures 0, 0, 5, 0 count as three calls, since only neighbouring draws share
    // one.
    if (!_batchOpen || texture != _batchTexture) {
        ++_stats.drawCalls;
        _batchOpen = true;
        _batchTexture = texture;
    }
}

void FrameState::CountOwnTextureDraw() {
    ++_stats.drawCalls;
    _batchOpen = true;
    // The marker makes a following draw from a shared texture open a new call.
    _batchTexture = OWN_TEXTURE;
}

void FrameState::PushClip(const Rect& clip) {
    Require("PushClip");
    _clip.Push(clip);
    ++_stats.clipPushes;
    _batchOpen = false;
}

void FrameState::PopClip() {
    Require("PopClip");
    _clip.Pop();
    _batchOpen = false;
}

}  // namespace Platform
