#pragma once

#include "platform/math/vector.h"

namespace Platform {

enum class PointerPhase { Down, Move, Up };

// One step of a pointer: the mouse (id Input::MOUSE_POINTER_ID) or a finger (ids from 0). Positions are
// output pixels, origin bottom-left, +Y up.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vector2 position{0.0f};

    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

// A finger on the screen.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};

    friend bool operator==(const Touch&, const Touch&) = default;
};

}  // namespace Platform
