/*
 * Polls the raycaster and, once a registered collider is found, raises PointerDown before entering
 * the pressed state.
 */
#include "toolkit/touch/touch_ui_2d_normal_state.h"

#include "toolkit/touch/touch_2d_collider.h"
#include "toolkit/touch/touch_ui_2d_pressed_state.h"
#include "toolkit/touch/touch_ui_2d_raycaster.h"

namespace Game::UI::TouchUI2D::Raycaster {

void TouchUI2DNormalState::Update() {
    TouchHit hit;
    if (!Owner().TryTouch(hit) || hit.Collider == nullptr) {
        return;
    }
    hit.Collider->PointerDown(hit.ScreenPosition);
    // OnEnter casts to exactly Touch2dCollider*, so the argument must keep that type.
    Owner().SetState<TouchUI2DPressedState>(hit.Collider);
}

}  // namespace Game::UI::TouchUI2D::Raycaster
