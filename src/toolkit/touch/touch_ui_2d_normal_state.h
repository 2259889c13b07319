#pragma once

#include "toolkit/touch/touch_ui_2d_state.h"

namespace Game::UI::TouchUI2D::Raycaster {

// Waits for the pointer to be down on a registered collider, then presses it.
class TouchUI2DNormalState final : public TouchUI2DState {
public:
    using TouchUI2DState::TouchUI2DState;

    // A pointer over a registered collider raises its PointerDown and switches to the pressed state;
    // anything else is ignored.
    void Update() override;
};

}  // namespace Game::UI::TouchUI2D::Raycaster
