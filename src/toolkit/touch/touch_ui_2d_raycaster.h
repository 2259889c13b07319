#pragma once

#include <any>
#include <unordered_map>
#include <utility>

#include "platform/camera/camera.h"
#include "platform/core/frame_loop.h"
#include "platform/input/input.h"
#include "platform/math/vector.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/reactive/disposable.h"
#include "platform/reactive/subject.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/event_system.h"
#include "toolkit/state_machines/state_machine.h"
#include "toolkit/touch/touch_hit.h"
#include "toolkit/touch/touch_ui_2d_state.h"

namespace Game::UI::TouchUI2D::Raycaster {

// Pointer input for 2D scene objects outside the canvas. Once per late frame it reads one finger (or,
// on devices without touch, the mouse), finds the registered Touch2dCollider whose 2D collider on the
// "UI" layer lies under it, and drives two states: normal waits for a press on a collider, pressed
// reports hold, drag, enter, exit and release. Several raycasters, one per finger, work side by side;
// each collider registers with all of them. Game thread only.
class TouchUI2DRaycaster final : public Platform::Trackable, public Platform::IDisposable {
public:
    // Follows `fingerId` through `camera2D`, the camera that shows the 2D objects. Whether the device
    // has touch is read from `input` now and kept. With an event system, a pointer over one of its UI
    // elements counts as no pointer. `input` and `eventSystem` must outlive the raycaster.
    TouchUI2DRaycaster(Platform::Camera& camera2D, int fingerId, const Platform::Input& input,
                       const Platform::EventSystem* eventSystem = nullptr);
    TouchUI2DRaycaster(const TouchUI2DRaycaster&) = delete;
    TouchUI2DRaycaster& operator=(const TouchUI2DRaycaster&) = delete;
    ~TouchUI2DRaycaster() override = default;

    // Updates the current state; call it once per frame after the ordinary updates.
    void LateTick();
    // Calls LateTick in the loop's late-update phase for as long as the raycaster lives or until Dispose.
    void TickIn(Platform::FrameLoop& loop);
    // Forgets every registered collider and stops ticking.
    void Dispose() override;

    // Makes `touch2dCollider` the one found under the pointer when `collider` is hit.
    void AddCollider(const Platform::Collider2D& collider, Touch2dCollider& touch2dCollider);
    void RemoveCollider(const Platform::Collider2D& collider);
    // Asks the pressed state to drop `collider` if it is the one under the pointer: the press then
    // ends without a release.
    void ForgetTouch(Touch2dCollider* collider);
    const Platform::IObservable<Touch2dCollider*>& OnForgetRequest() const { return _onForgetRequest; }

    // Switches the state machine to the state T with `parameter`; never to the current state.
    template <class T>
    void SetState(std::any parameter = {}) {
        _stateMachine.SetState<T>(std::move(parameter), false);
    }
    const TouchUI2DState* CurrentState() const { return _stateMachine.CurrentState(); }

    // False (with an empty hit) when no pointer is down, the finger is not on the screen or the pointer
    // is over a UI element; otherwise true with the position and the registered collider under it, if
    // any.
    bool TryTouch(TouchHit& touchHit);
    // With touch: whether any finger is down; otherwise whether the primary mouse button is held.
    bool TouchPresents() const;
    // The pointer position last read; (0, 0) when the finger was not found then.
    Platform::Vector2 LastTouchPosition() const { return _lastTouchPosition; }

    Platform::Camera* Camera2D() const { return _camera2D.Get(); }
    int FingerId() const { return _touchFingerId; }

private:
    struct Registration {
        Platform::ObjectRef<const Platform::Collider2D> collider;
        Platform::ObjectRef<Touch2dCollider> touch;
    };

    bool ReadPointerPosition(Platform::Vector2& position);
    bool PointerOverUi() const;
    Touch2dCollider* FindRegistered(const Platform::Collider2D* collider) const;

    TouchHit _emptyHit;
    Platform::Subject<Touch2dCollider*> _onForgetRequest;
    Platform::ObjectRef<Platform::Camera> _camera2D;
    const Platform::Input& _input;
    const Platform::EventSystem* _eventSystem;
    std::unordered_map<const Platform::Collider2D*, Registration> _touchColliders;
    Platform::Vector2 _lastTouchPosition{0.0f};
    int _layerMask = 0;
    bool _touchSupported = false;
    int _touchFingerId = 0;
    Tarnel::StateMachines::StateMachine<TouchUI2DState> _stateMachine{false};
    Platform::FrameHook _lateTick;
};

}  // namespace Game::UI::TouchUI2D::Raycaster
