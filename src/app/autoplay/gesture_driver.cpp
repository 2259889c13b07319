/*
 * Turns taps and drags into a queue of pointer steps, cut into frames by end-of-frame marks. Tap
 * and Drag only append to the queue; nothing reaches the input service until Step plays it, up to
 * one mark per call. The number of marks between two steps is therefore the number of frames
 * between them.
 */
#include "app/autoplay/gesture_driver.h"

#include <stdexcept>

namespace Game::Autoplay {

void GestureDriver::Push(StepKind kind, const Platform::Vector2& position) {
    _steps.push_back(PointerStep{kind, position});
}

void GestureDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Push(StepKind::EndOfFrame);
    }
}

void GestureDriver::Tap(const Platform::Vector2& at) {
    Push(StepKind::Down, at);
    Frames(TAP_HOLD_FRAMES);
    Push(StepKind::Up, at);
    Frames(1);
    ++_taps;
}

void GestureDriver::Drag(const Platform::Vector2& from, const Platform::Vector2& to, int holdFrames,
                         int moveFrames) {
    if (holdFrames < 0 || moveFrames < 1) {
        throw std::invalid_argument(
            "GestureDriver::Drag: the hold must be 0 frames or more and the move at least 1 frame");
    }
    Push(StepKind::Down, from);
    // The extra mark closes the frame of the press, so even a hold of 0 puts the first move in the
    // next frame.
    Frames(holdFrames + 1);
    for (int i = 1; i <= moveFrames; ++i) {
        // Counting from 1 skips the start point and ends on `to`: 4 frames give 0.25, 0.5, 0.75
        // and 1.
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        Push(StepKind::Move, from + (to - from) * t);
        Frames(1);
    }
    Frames(DRAG_REST_FRAMES);
    Push(StepKind::Up, to);
    Frames(1);
    ++_drags;
}

void GestureDriver::Step() {
    while (!_steps.empty()) {
        const PointerStep step = _steps.front();
        _steps.pop_front();
        switch (step.kind) {
            case StepKind::Down:
                _input.FingerDown(_fingerId, step.position);
                _fingerDown = true;
                _fingerAt = step.position;
                break;
            case StepKind::Move:
                _input.FingerMove(_fingerId, step.position);
                _fingerAt = step.position;
                break;
            case StepKind::Up:
                _input.FingerUp(_fingerId, step.position);
                _fingerDown = false;
                break;
            case StepKind::EndOfFrame:
                // The mark is already off the queue, so the next call starts with the step after
                // it.
                return;
        }
    }
}

void GestureDriver::Cancel() {
    _steps.clear();
    // Clearing the queue also dropped the pending release. Without this lift the finger would stay
    // down and Busy would remain true.
    if (_fingerDown) {
        _input.FingerUp(_fingerId, _fingerAt);
        _fingerDown = false;
    }
}

}  // namespace Game::Autoplay
