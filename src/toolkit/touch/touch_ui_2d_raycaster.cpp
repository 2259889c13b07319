/*
 * Resolves one finger or the mouse to a registered collider and lets the current state act on it.
 * LateTick updates that state, which calls TryTouch; the pointer must be present, have a position
 * and be clear of the UI before its world point is looked up among the registrations. The states
 * hold a reference back to the raycaster and use it to switch to one another.
 */
#include "toolkit/touch/touch_ui_2d_raycaster.h"

#include <memory>
#include <vector>

#include "platform/physics2d/layer_mask.h"
#include "platform/physics2d/physics_2d.h"
#include "toolkit/touch/touch_2d_collider.h"
#include "toolkit/touch/touch_ui_2d_normal_state.h"
#include "toolkit/touch/touch_ui_2d_pressed_state.h"

namespace Game::UI::TouchUI2D::Raycaster {

TouchUI2DRaycaster::TouchUI2DRaycaster(Platform::Camera& camera2D, int fingerId, const Platform::Input& input,
                                       const Platform::EventSystem* eventSystem)
    : _camera2D(&camera2D),
      _input(input),
      _eventSystem(eventSystem),
      _layerMask(Platform::LayerMask::GetMask({"UI"})),
      _touchSupported(input.TouchSupported()),
      _touchFingerId(fingerId) {
    std::vector<std::unique_ptr<TouchUI2DState>> states;
    states.push_back(std::make_unique<TouchUI2DNormalState>(*this));
    // This constructor already calls Camera2D() and subscribes to OnForgetRequest(), so the states
    // are built in the body, after the members exist.
    states.push_back(std::make_unique<TouchUI2DPressedState>(*this));
    _stateMachine.SetStates(std::move(states), true);
    SetState<TouchUI2DNormalState>();
}

void TouchUI2DRaycaster::LateTick() {
    if (TouchUI2DState* state = _stateMachine.CurrentState()) {
        state->Update();
    }
}

void TouchUI2DRaycaster::TickIn(Platform::FrameLoop& loop) {
    _lateTick = loop.Add(Platform::FramePhase::LateUpdate, [this](float) { LateTick(); });
}

void TouchUI2DRaycaster::Dispose() {
    _touchColliders.clear();
    _lateTick.Reset();
}

void TouchUI2DRaycaster::AddCollider(const Platform::Collider2D& collider, Touch2dCollider& touch2dCollider) {
    // Registering the same collider again replaces its entry, so a collider leads to one
    // Touch2dCollider at a time.
    _touchColliders[&collider] = Registration{&collider, &touch2dCollider};
}

void TouchUI2DRaycaster::RemoveCollider(const Platform::Collider2D& collider) {
    _touchColliders.erase(&collider);
}

void TouchUI2DRaycaster::ForgetTouch(Touch2dCollider* collider) {
    // Changes no state here; the pressed state subscribes to this and decides whether the request
    // concerns it.
    _onForgetRequest.OnNext(collider);
}

Touch2dCollider* TouchUI2DRaycaster::FindRegistered(const Platform::Collider2D* collider) const {
    auto found = _touchColliders.find(collider);
    // The handles guard against an entry whose collider went away and whose address was reused.
    if (found == _touchColliders.end() || found->second.collider.Get() != collider) {
        return nullptr;
    }
    return found->second.touch.Get();
}

bool TouchUI2DRaycaster::TouchPresents() const {
    return _touchSupported ? _input.TouchCount() > 0 : _input.GetMouseButton(0);
}

bool TouchUI2DRaycaster::ReadPointerPosition(Platform::Vector2& position) {
    if (!_touchSupported) {
        position = _input.MousePosition();
        _lastTouchPosition = position;
        return true;
    }
    for (int i = 0; i < _input.TouchCount(); ++i) {
        const Platform::Touch& touch = _input.GetTouch(i);
        // Matched by id because the index is only a place in the current list: if finger 1 is the
        // only one down, it is found at index 0.
        if (touch.fingerId == _touchFingerId) {
            position = touch.position;
            _lastTouchPosition = position;
            return true;
        }
    }
    position = Platform::Vector2{0.0f};
    _lastTouchPosition = position;
    return false;
}

bool TouchUI2DRaycaster::PointerOverUi() const {
    if (_eventSystem == nullptr) {
        return false;
    }
    return _eventSystem->IsPointerOverUi(_touchSupported ? static_cast<std::int64_t>(_touchFingerId)
                                                         : Platform::EventSystem::MOUSE_POINTER_ID);
}

bool TouchUI2DRaycaster::TryTouch(TouchHit& touchHit) {
    Platform::Vector2 position{0.0f};
    // The order matters for _lastTouchPosition: with no pointer at all it keeps its value, while a
    // pointer over the UI still updates it. A false result during a press releases it, so sliding
    // onto a UI element ends the press as lifting does.
    if (!TouchPresents() || !ReadPointerPosition(position) || PointerOverUi()) {
        touchHit = _emptyHit;
        return false;
    }
    // Empty space, or a camera that is gone, still returns true with a null collider, so a press
    // goes on when the pointer leaves its collider.
    touchHit = TouchHit{position, nullptr};
    if (const Platform::Camera* camera = _camera2D.Get()) {
        const Platform::Vector3 world = camera->ScreenToWorldPoint(Platform::Vector3{position, 0.0f});
        // The overlap test is flat, so the depth of the world point is dropped. A null result from
        // it matches no registration and stays null.
        touchHit.Collider = FindRegistered(Platform::Physics2D::OverlapPoint({world.x, world.y}, _layerMask));
    }
    return true;
}

}  // namespace Game::UI::TouchUI2D::Raycaster
