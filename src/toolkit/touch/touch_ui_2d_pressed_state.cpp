/*
 * Carries a press from its start to its end. OnEnter stores the pressed collider and its screen
 * centre; each Update then reads the pointer, raises hold, drag, exit and enter in that order, and
 * last records the collider and position that the next frame compares against. A handler can end
 * the press from inside an event by way of a forget request, which is why Active() is tested again
 * between these steps.
 */
#include "toolkit/touch/touch_ui_2d_pressed_state.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "toolkit/touch/touch_ui_2d_normal_state.h"
#include "toolkit/touch/touch_ui_2d_raycaster.h"

namespace Game::UI::TouchUI2D::Raycaster {

// The subscription lasts as long as the state, not just while it is active. Between presses
// _lastTouched is empty, so a request that names a collider is ignored.
TouchUI2DPressedState::TouchUI2DPressedState(TouchUI2DRaycaster& owner)
    : TouchUI2DState(owner),
      _camera2d(owner.Camera2D()),
      _forgetSubscription(owner.OnForgetRequest().Subscribe(
          [this](Touch2dCollider* collider) { OnForgetRequest(collider); })) {}

void TouchUI2DPressedState::Dispose() {
    // The callback captures `this`, so it is dropped when the machine disposes its states, before
    // it frees them.
    _forgetSubscription.Dispose();
}

void TouchUI2DPressedState::OnEnter(TouchUI2DState* /*prevState*/, const std::any& arg) {
    // The pointer form of any_cast yields null for a wrong type instead of throwing, so both bad
    // cases reach the same exception.
    Touch2dCollider* const* pressed = std::any_cast<Touch2dCollider*>(&arg);
    if (pressed == nullptr || *pressed == nullptr) {
        throw std::invalid_argument("TouchUI2DPressedState: enter it with the pressed Touch2dCollider*");
    }
    _wereOutOfDeadZone = false;
    _stateFirstCollider = *pressed;
    // Left empty so that the first Update raises PointerEnter even for the pressed collider
    // itself.
    _lastTouched.Reset();
    // Fallback centre for when the camera or 2D collider is gone: the position at which the press
    // was found.
    _firstColliderScreenCenter = Owner().LastTouchPosition();
    const Platform::Camera* camera = _camera2d.Get();
    if (const Platform::Collider2D* collider = (*pressed)->Collider();
        camera != nullptr && collider != nullptr) {
        const Platform::Vector3 screen = camera->WorldToScreenPoint(collider->WorldBounds().center);
        _firstColliderScreenCenter = Platform::Vector2{screen.x, screen.y};
    }
    _lastScreenPosition.reset();
}

void TouchUI2DPressedState::Update() {
    Touch2dCollider* pressed = _stateFirstCollider.Get();
    if (pressed == nullptr) {
        // The pressed collider was destroyed: nobody is left to hear the rest of the press.
        _lastTouched.Reset();
        Owner().SetState<TouchUI2DNormalState>();
        return;
    }
    TouchHit hit;
    if (!Owner().TryTouch(hit)) {
        Release(pressed);
        return;
    }
    // Leaving the dead zone is final for the press. With a radius of 50, a pointer 30 pixels from
    // the centre is inside; at 60 the flag is set, and coming back to 30 no longer counts. The
    // strict comparison means a radius of 0 has no inside.
    const bool inside = !_wereOutOfDeadZone && glm::distance(_firstColliderScreenCenter, hit.ScreenPosition) <
                                                   pressed->DeadZoneScreenRadius();
    if (inside) {
        HoldCheck(*pressed, hit, true);
    } else {
        _wereOutOfDeadZone = true;
        HoldCheck(*pressed, hit, false);
        // A handler may have ended the press (ForgetTouch); the rest of the frame is then not ours.
        if (!Active()) {
            return;
        }
        DragCheck(*pressed, hit);
    }
    if (!Active()) {
        return;
    }
    ExitCheck(hit);
    if (!Active()) {
        return;
    }
    EnterCheck(hit);
    // Without this return, a press ended by the enter handler would leave _lastTouched set while
    // the state is inactive.
    if (!Active()) {
        return;
    }
    _lastTouched = hit.Collider;
    _lastScreenPosition = hit.ScreenPosition;
}

void TouchUI2DPressedState::Release(Touch2dCollider* pressed) {
    // The release is heard while the press is still current; a handler that ends the press itself
    // (ForgetTouch) has already switched to normal.
    pressed->PointerUp();
    if (Active()) {
        _lastTouched.Reset();
        Owner().SetState<TouchUI2DNormalState>();
    }
}

void TouchUI2DPressedState::HoldCheck(Touch2dCollider& pressed, const TouchHit& hit, bool inside) {
    pressed.PointerHold(inside ? _firstColliderScreenCenter : hit.ScreenPosition);
    if (Active() && hit.Collider == &pressed) {
        pressed.PointerHoldInside(hit.ScreenPosition);
    }
}

void TouchUI2DPressedState::DragCheck(Touch2dCollider& pressed, const TouchHit& hit) {
    if (!_lastScreenPosition) {
        return;
    }
    const Platform::Vector2 moved = hit.ScreenPosition - *_lastScreenPosition;
    // Compares squared length with one squared pixel: a move of (0.6, 0.6) gives 0.72 and is
    // skipped, (0.8, 0.8) gives 1.28 and counts. The reference is the previous frame, so slower
    // drift does not add up to a drag.
    if (glm::dot(moved, moved) < 1.0f) {
        return;
    }
    if (hit.Collider == &pressed) {
        pressed.PointerDragInside(hit.ScreenPosition);
        if (!Active()) {
            return;
        }
    }
    pressed.PointerDrag(hit.ScreenPosition);
}

void TouchUI2DPressedState::ExitCheck(const TouchHit& hit) {
    Touch2dCollider* last = _lastTouched.Get();
    // Runs before EnterCheck, so when the pointer passes from one collider to another, the old one
    // hears its exit first.
    if (last != nullptr && last != hit.Collider) {
        last->PointerExit(hit.ScreenPosition);
    }
}

void TouchUI2DPressedState::EnterCheck(const TouchHit& hit) {
    if (hit.Collider != nullptr && hit.Collider != _lastTouched.Get()) {
        hit.Collider->PointerEnter(hit.ScreenPosition);
    }
}

void TouchUI2DPressedState::OnForgetRequest(Touch2dCollider* collider) {
    // Matches the collider recorded by the last completed Update, which need not be the one that
    // was pressed.
    if (collider != _lastTouched.Get()) {
        return;
    }
    _lastTouched.Reset();
    Owner().SetState<TouchUI2DNormalState>();
}

}  // namespace Game::UI::TouchUI2D::Raycaster
