/*
 * Keeps the held mouse buttons, the fingers on the screen and the keys pressed this frame, and
 * turns each accepted change into a pointer event. The feeding methods update the stored state
 * first and emit afterwards, so a subscriber that reads back from inside its handler sees the new
 * state. Repeated downs and unmatched ups are filtered here, which keeps Down and Up events paired
 * for each pointer.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Platform {

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        throw std::out_of_range("Input: touch index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(TouchCount() - 1) + "; check TouchCount() first");
    }
    return _touches[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButton(int button) const {
    // The range check has to come first, because `test` throws on a position outside the bitset.
    return button >= 0 && button < MOUSE_BUTTON_COUNT && _mouseButtons.test(static_cast<std::size_t>(button));
}

bool Input::GetKeyDown(KeyCode key) const {
    const auto index = static_cast<std::size_t>(key);
    return key != KeyCode::Unknown && index < KEY_CODE_COUNT && _keysDown.test(index);
}

void Input::MouseDown(int button, Vector2 position) {
    _mousePosition = position;
    // The position above is stored even when the button is rejected, so a press of an unmapped
    // button (-1) still updates MousePosition().
    if (button < 0 || button >= MOUSE_BUTTON_COUNT || _mouseButtons.test(static_cast<std::size_t>(button))) {
        return;
    }
    _mouseButtons.set(static_cast<std::size_t>(button));
    // Other buttons only change the held state; they are read through GetMouseButton and emit no
    // event.
    if (button == 0) {
        _pointerEvents.OnNext(PointerEvent{PointerPhase::Down, MOUSE_POINTER_ID, position});
    }
}

void Input::MouseUp(int button, Vector2 position) {
    _mousePosition = position;
    if (button < 0 || button >= MOUSE_BUTTON_COUNT || !_mouseButtons.test(static_cast<std::size_t>(button))) {
        return;
    }
    _mouseButtons.reset(static_cast<std::size_t>(button));
    if (button == 0) {
        _pointerEvents.OnNext(PointerEvent{PointerPhase::Up, MOUSE_POINTER_ID, position});
    }
}

void Input::MouseMove(Vector2 position) {
    _mousePosition = position;
    _pointerEvents.OnNext(PointerEvent{PointerPhase::Move, MOUSE_POINTER_ID, position});
}

void Input::FingerDown(int fingerId, Vector2 position) {
    _touchSupported = true;
    auto found = std::find_if(_touches.begin(), _touches.end(),
                              [fingerId](const Touch& touch) { return touch.fingerId == fingerId; });
    if (found != _touches.end()) {
        FingerMove(fingerId, position);
        return;
    }
    // Appending keeps the touches in the order they went down, which GetTouch promises.
    _touches.push_back(Touch{fingerId, position});
    _pointerEvents.OnNext(PointerEvent{PointerPhase::Down, fingerId, position});
}

void Input::FingerMove(int fingerId, Vector2 position) {
    auto found = std::find_if(_touches.begin(), _touches.end(),
                              [fingerId](const Touch& touch) { return touch.fingerId == fingerId; });
    if (found == _touches.end()) {
        return;
    }
    found->position = position;
    _pointerEvents.OnNext(PointerEvent{PointerPhase::Move, fingerId, position});
}

void Input::FingerUp(int fingerId, Vector2 position) {
    auto found = std::find_if(_touches.begin(), _touches.end(),
                              [fingerId](const Touch& touch) { return touch.fingerId == fingerId; });
    if (found == _touches.end()) {
        return;
    }
    // Removed before the event goes out, so TouchCount() no longer includes this finger while
    // subscribers handle its Up.
    _touches.erase(found);
    _pointerEvents.OnNext(PointerEvent{PointerPhase::Up, fingerId, position});
}

void Input::KeyDown(KeyCode key) {
    // `Count` equals the size of the bitset, so setting it would throw.
    if (key != KeyCode::Unknown && key != KeyCode::Count) {
        _keysDown.set(static_cast<std::size_t>(key));
    }
}

void Input::SetPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
    // Set before the release, so handlers of the Up events already see IsPaused() as true; the
    // pause stream itself emits last, once no pointer is held.
    _paused = paused;
    if (paused) {
        ReleaseAllPointers();
    }
    _pause.OnNext(paused);
}

void Input::ReleaseAllPointers() {
    for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button) {
        // MouseUp ignores buttons that are not held, so calling it for each one emits at most a
        // single Up, for the primary button.
        MouseUp(button, _mousePosition);
    }
    // FingerUp erases the entry it is given, so the front is read afresh each round until the list
    // is empty.
    while (!_touches.empty()) {
        const Touch touch = _touches.front();
        FingerUp(touch.fingerId, touch.position);
    }
}

}  // namespace Platform
