/*
 * Connects one 2D collider to its raycasters and works out, in screen pixels, how far a pointer
 * may stray and still count as holding still. Init swaps the old registrations for new ones and
 * leaves the measurement to the next Update. OnDestroy withdraws the registrations through the
 * same Unregister that Init begins with.
 */
#include "toolkit/touch/touch_2d_collider.h"

#include <algorithm>
#include <stdexcept>
#include <typeindex>

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/injection/di_container.h"
#include "platform/scene/scene_object.h"
#include "toolkit/touch/touch_ui_2d_raycaster.h"

namespace Game::UI::TouchUI2D {

Touch2dCollider::Touch2dCollider(const Touch2dCollider& other)
    : CopyableComponent(other), _deadZoneRatio(other._deadZoneRatio) {}

void Touch2dCollider::SetDeadZoneRatio(float ratio) {
    // Written as a negated comparison so that NaN is refused along with negative ratios.
    if (!(ratio >= 0.0f)) {
        throw std::invalid_argument("Touch2dCollider::SetDeadZoneRatio: the ratio must not be negative");
    }
    // A radius already measured does not change; the new ratio counts at the next measurement,
    // which Init schedules.
    _deadZoneRatio = ratio;
}

void Touch2dCollider::Init(const RaycasterList& touchUI2DRaycasters, Platform::Camera* camera2d) {
    // Has to run before the members below are overwritten, since it finds the old entries through
    // the old collider and raycaster handles.
    Unregister();
    _camera2d = camera2d;
    _collider = GetComponent<Platform::Collider2D>();
    _touchUI2DRaycasters.clear();
    for (Raycaster::TouchUI2DRaycaster* raycaster : touchUI2DRaycasters) {
        if (raycaster != nullptr) {
            _touchUI2DRaycasters.emplace_back(raycaster);
        }
    }
    Platform::Collider2D* collider = _collider.Get();
    if (collider == nullptr) {
        Platform::Log::Error("Touch2dCollider: there is no 2D collider on " + GetSceneObject().Path());
        return;
    }
    for (const auto& raycaster : _touchUI2DRaycasters) {
        raycaster->AddCollider(*collider, *this);
    }
    _deadZonePending = true;
}

void Touch2dCollider::InjectFrom(const Platform::DiContainer& container) {
    const std::type_index requester(typeid(Touch2dCollider));
    Init(container.Resolve<RaycasterList>(requester), &container.Resolve<Platform::Camera>(requester));
}

void Touch2dCollider::Update(float /*deltaTime*/) {
    if (_deadZonePending) {
        // Cleared first, so each Init gets one attempt: if the collider or camera is gone, the
        // earlier radius stays.
        _deadZonePending = false;
        MeasureDeadZone();
    }
}

void Touch2dCollider::MeasureDeadZone() {
    const Platform::Collider2D* collider = _collider.Get();
    const Platform::Camera* camera = _camera2d.Get();
    if (collider == nullptr || camera == nullptr) {
        return;
    }
    const Platform::Bounds bounds = collider->WorldBounds();
    // The larger half extent sets the radius: with extents (1, 0.5) the edge point lies 1 unit
    // from the centre, and if the two project 100 pixels apart, a ratio of 0.5 gives 50 pixels.
    const float halfSize = std::max(bounds.extents.x, bounds.extents.y);
    const Platform::Vector3 centre = camera->WorldToScreenPoint(bounds.center);
    const Platform::Vector3 edge =
        camera->WorldToScreenPoint(bounds.center + Platform::Vector3{halfSize, 0.0f, 0.0f});
    _deadZoneScreenRadius =
        glm::distance(Platform::Vector2{centre.x, centre.y}, Platform::Vector2{edge.x, edge.y}) *
        _deadZoneRatio;
}

void Touch2dCollider::OnDestroy() {
    Unregister();
}

void Touch2dCollider::Unregister() {
    const Platform::Collider2D* collider = _collider.Get();
    if (collider == nullptr) {
        return;
    }
    for (const auto& raycaster : _touchUI2DRaycasters) {
        if (raycaster) {
            raycaster->RemoveCollider(*collider);
        }
    }
}

}  // namespace Game::UI::TouchUI2D
