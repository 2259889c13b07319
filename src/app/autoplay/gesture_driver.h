#pragma once

#include <cstdint>
#include <deque>

#include "platform/input/input.h"
#include "platform/math/vector.h"

namespace Game::Autoplay {

// Plays pointer gestures into the input service one frame at a time, as a finger on the screen would:
// a tap presses and lifts at one point, a drag holds the press still for a while, moves in even steps
// and lifts at the end. Positions are screen pixels, origin bottom-left, +Y up. Gestures queue up and
// play one after another; the input service hands every step to the UI event system at once.
class GestureDriver {
public:
    static constexpr int FINGER_ID = 0;
    // Frames a tap's finger stays down.
    static constexpr int TAP_HOLD_FRAMES = 2;
    // Frames a drag rests at its end before the finger lifts, so the drop is not a fling.
    static constexpr int DRAG_REST_FRAMES = 3;

    // Plays as finger `fingerId` (a second driver with another id is a second finger).
    explicit GestureDriver(Platform::Input& input, int fingerId = FINGER_ID)
        : _input(input), _fingerId(fingerId) {}
    GestureDriver(const GestureDriver&) = delete;
    GestureDriver& operator=(const GestureDriver&) = delete;

    // Queues a press and a release at `at`, TAP_HOLD_FRAMES frames apart.
    void Tap(const Platform::Vector2& at);
    // Queues a drag: the finger goes down at `from`, stays still for `holdFrames` frames, reaches `to`
    // in `moveFrames` even steps (one per frame), rests there and lifts. Throws std::invalid_argument for
    // a negative hold or fewer than one move frame.
    void Drag(const Platform::Vector2& from, const Platform::Vector2& to, int holdFrames, int moveFrames);

    // Whether steps are still queued or the finger is down.
    bool Busy() const { return !_steps.empty() || _fingerDown; }
    // Plays the steps of this frame; call once per frame, before the UI event system's turn ends.
    void Step();
    // Forgets the queued steps and lifts a finger that is down where it is.
    void Cancel();

    // Where the finger is (or last was), in screen pixels.
    Platform::Vector2 At() const { return _fingerAt; }
    bool FingerDown() const { return _fingerDown; }
    std::int64_t Taps() const { return _taps; }
    std::int64_t Drags() const { return _drags; }

private:
    enum class StepKind { Down, Move, Up, EndOfFrame };
    struct PointerStep {
        StepKind kind = StepKind::EndOfFrame;
        Platform::Vector2 position{0.0f};
    };

    void Push(StepKind kind, const Platform::Vector2& position = Platform::Vector2{0.0f});
    void Frames(int count);

    Platform::Input& _input;
    int _fingerId = FINGER_ID;
    std::deque<PointerStep> _steps;
    Platform::Vector2 _fingerAt{0.0f};
    bool _fingerDown = false;
    std::int64_t _taps = 0;
    std::int64_t _drags = 0;
};

}  // namespace Game::Autoplay
