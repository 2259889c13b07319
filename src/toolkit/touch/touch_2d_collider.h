#pragma once

#include <vector>

#include "platform/camera/camera.h"
#include "platform/injection/lifecycle.h"
#include "platform/math/vector.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/reactive/subject.h"
#include "platform/reactive/unit.h"
#include "platform/scene/object_ref.h"

namespace Game::UI::TouchUI2D {

namespace Raycaster {
class TouchUI2DRaycaster;
}

// Makes the 2D collider on its object touchable through the touch raycasters: it registers the
// collider with every raycaster it is given and raises the events that the raycasters report. Every
// event carries the pointer's screen position in pixels, except OnRelease.
class Touch2dCollider : public Platform::CopyableComponent<Touch2dCollider>, public Platform::IInjectable {
public:
    // What a scene composition binds for InjectFrom: every raycaster, one per finger.
    using RaycasterList = std::vector<Raycaster::TouchUI2DRaycaster*>;

    Touch2dCollider() = default;
    // A copy has the dead-zone ratio; it registers nowhere until it is given raycasters.
    Touch2dCollider(const Touch2dCollider& other);

    // Takes the object's 2D collider and registers it with every raycaster (leaving the ones of an earlier
    // Init); the dead zone is measured through `camera2d` in the next update. A missing collider logs an
    // error and registers nothing.
    void Init(const RaycasterList& touchUI2DRaycasters, Platform::Camera* camera2d);
    // Init with the container's RaycasterList and its camera for this type.
    void InjectFrom(const Platform::DiContainer& container) override;

    // Raise the event of the same name (PointerUp raises OnRelease).
    void PointerDown(const Platform::Vector2& screenPosition) { _onPointerDown.OnNext(screenPosition); }
    void PointerUp() { _onRelease.OnNext(); }
    void PointerEnter(const Platform::Vector2& screenPosition) { _onPointerEnter.OnNext(screenPosition); }
    void PointerExit(const Platform::Vector2& screenPosition) { _onPointerExit.OnNext(screenPosition); }
    void PointerHold(const Platform::Vector2& screenPosition) { _onHold.OnNext(screenPosition); }
    void PointerHoldInside(const Platform::Vector2& screenPosition) { _onHoldInside.OnNext(screenPosition); }
    void PointerDrag(const Platform::Vector2& screenPosition) { _onDrag.OnNext(screenPosition); }
    void PointerDragInside(const Platform::Vector2& screenPosition) { _onDragInside.OnNext(screenPosition); }

    // The press began on this collider.
    const Platform::IObservable<Platform::Vector2>& OnPointerDown() const { return _onPointerDown; }
    // The pointer came over / left this collider during a press (of this or another collider).
    const Platform::IObservable<Platform::Vector2>& OnPointerEnter() const { return _onPointerEnter; }
    const Platform::IObservable<Platform::Vector2>& OnPointerExit() const { return _onPointerExit; }
    // Every frame of a press of this collider: at its centre while in the dead zone, else at the pointer.
    const Platform::IObservable<Platform::Vector2>& OnHold() const { return _onHold; }
    // The same, only while the pointer is over this collider.
    const Platform::IObservable<Platform::Vector2>& OnHoldInside() const { return _onHoldInside; }
    // The pointer moved by a pixel or more after it first left the dead zone.
    const Platform::IObservable<Platform::Vector2>& OnDrag() const { return _onDrag; }
    const Platform::IObservable<Platform::Vector2>& OnDragInside() const { return _onDragInside; }
    // The press of this collider ended.
    const Platform::IObservable<Platform::Unit>& OnRelease() const { return _onRelease; }

    // Dead-zone radius as a fraction of the collider's half size on screen. Throws std::invalid_argument
    // if negative.
    float DeadZoneRatio() const { return _deadZoneRatio; }
    void SetDeadZoneRatio(float ratio);
    // The collider taken by Init; nullptr before.
    Platform::Collider2D* Collider() const { return _collider.Get(); }
    // Pixels the pointer may wander from the collider's centre and still count as holding still; 0
    // until measured.
    float DeadZoneScreenRadius() const { return _deadZoneScreenRadius; }

protected:
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Unregister();
    void MeasureDeadZone();

    Platform::Subject<Platform::Vector2> _onPointerDown;
    Platform::Subject<Platform::Vector2> _onPointerEnter;
    Platform::Subject<Platform::Vector2> _onPointerExit;
    Platform::Subject<Platform::Vector2> _onHold;
    Platform::Subject<Platform::Vector2> _onHoldInside;
    Platform::Subject<Platform::Vector2> _onDrag;
    Platform::Subject<Platform::Vector2> _onDragInside;
    Platform::Subject<Platform::Unit> _onRelease;
    float _deadZoneRatio = 0.5f;
    Platform::ObjectRef<Platform::Camera> _camera2d;
    std::vector<Platform::ObjectRef<Raycaster::TouchUI2DRaycaster>> _touchUI2DRaycasters;
    Platform::ObjectRef<Platform::Collider2D> _collider;
    float _deadZoneScreenRadius = 0.0f;
    bool _deadZonePending = false;
};

}  // namespace Game::UI::TouchUI2D
