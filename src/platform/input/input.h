#pragma once

#include <bitset>
#include <vector>

#include "platform/input/key_code.h"
#include "platform/input/pointer_event.h"
#include "platform/math/vector.h"
#include "platform/reactive/subject.h"

namespace Platform {

// The state of the pointers and keys and the application-pause stream, as game code reads them.
// A backend (SdlInput, or a scripted player) feeds it through the methods below "Feeding"; readers
// never see the windowing library. Pointer events are delivered synchronously while being fed.
class Input {
public:
    static constexpr int MOUSE_POINTER_ID = -1;
    static constexpr int MOUSE_BUTTON_COUNT = 3;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Down, move and up steps of the mouse's primary button and of every finger. Mouse moves are
    // reported with or without a button held.
    const IObservable<PointerEvent>& PointerEvents() const { return _pointerEvents; }

    // Fingers on the screen now.
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // The finger at `index` (0 ..< TouchCount(), in the order they went down). Throws std::out_of_range.
    const Touch& GetTouch(int index) const;
    // Whether the device has a touch screen (or has reported a finger).
    bool TouchSupported() const { return _touchSupported; }

    // Whether a mouse button is held: 0 primary, 1 secondary, 2 middle; false for other numbers.
    bool GetMouseButton(int button) const;
    // Last known mouse position in output pixels.
    Vector2 MousePosition() const { return _mousePosition; }
    // Whether any mouse button or any finger is down.
    bool AnyPointerHeld() const { return _mouseButtons.any() || !_touches.empty(); }

    // True during the frame in which the key went down (auto-repeat does not count).
    bool GetKeyDown(KeyCode key) const;

    // True while the application is minimised, without focus or in the background.
    bool IsPaused() const { return _paused; }
    // Emits true when the application pauses and false when it returns; only changes are emitted.
    const IObservable<bool>& ApplicationPause() const { return _pause; }

    // ---- Feeding ----

    // Starts a frame: key-downs of the previous frame are forgotten.
    void NewFrame() { _keysDown.reset(); }
    void MouseDown(int button, Vector2 position);
    void MouseUp(int button, Vector2 position);
    void MouseMove(Vector2 position);
    // Finger ids are the feeder's (small numbers, reused once a finger lifts). A second down of a
    // finger that is already down counts as a move; a move or up of an unknown finger is ignored.
    void FingerDown(int fingerId, Vector2 position);
    void FingerMove(int fingerId, Vector2 position);
    void FingerUp(int fingerId, Vector2 position);
    void KeyDown(KeyCode key);
    // Sets the pause state; emits only when it changes. Pausing lifts every held pointer (with Up
    // events), since the release may never be reported to a backgrounded application.
    void SetPaused(bool paused);
    void SetTouchSupported(bool supported) { _touchSupported = supported; }

private:
    void ReleaseAllPointers();

    Subject<PointerEvent> _pointerEvents;
    Subject<bool> _pause;
    std::vector<Touch> _touches;
    std::bitset<MOUSE_BUTTON_COUNT> _mouseButtons;
    std::bitset<KEY_CODE_COUNT> _keysDown;
    Vector2 _mousePosition{0.0f};
    bool _touchSupported = false;
    bool _paused = false;
};

}  // namespace Platform
