#pragma once

#include "platform/math/vector.h"

namespace Game::UI::TouchUI2D {
class Touch2dCollider;
}

namespace Game::UI::TouchUI2D::Raycaster {

// What a raycaster found under the pointer in one frame.
struct TouchHit {
    // Pointer position in screen pixels (origin bottom-left).
    Platform::Vector2 ScreenPosition{0.0f};
    // The registered collider under the pointer; nullptr over empty space. Valid for the frame only.
    Touch2dCollider* Collider = nullptr;
};

}  // namespace Game::UI::TouchUI2D::Raycaster
