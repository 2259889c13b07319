#pragma once

#include "toolkit/state_machines/state.h"

namespace Game::UI::TouchUI2D::Raycaster {

class TouchUI2DRaycaster;

// Base of the raycaster's two states; the raycaster updates the current one every late frame.
class TouchUI2DState : public Tarnel::StateMachines::State<TouchUI2DState> {
public:
    static constexpr int NORMAL_STATE_ID = 1;
    static constexpr int PRESSED_STATE_ID = 2;

    explicit TouchUI2DState(TouchUI2DRaycaster& owner) : _owner(owner) {}

    // One late frame while the state is current; does nothing by default.
    virtual void Update() {}

protected:
    TouchUI2DRaycaster& Owner() const { return _owner; }

private:
    TouchUI2DRaycaster& _owner;
};

}  // namespace Game::UI::TouchUI2D::Raycaster
