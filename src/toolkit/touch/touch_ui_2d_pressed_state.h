#pragma once

#include <any>
#include <optional>

#include "platform/camera/camera.h"
#include "platform/math/vector.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/object_ref.h"
#include "toolkit/touch/touch_2d_collider.h"
#include "toolkit/touch/touch_hit.h"
#include "toolkit/touch/touch_ui_2d_state.h"

namespace Game::UI::TouchUI2D::Raycaster {

// Follows one press of a collider until the pointer lifts: every frame the pressed collider hears a
// hold (at its own centre while the pointer stays in its dead zone) and, once the pointer has left
// the dead zone, drags; the colliders the pointer comes over and leaves hear enter and exit.
class TouchUI2DPressedState final : public TouchUI2DState {
public:
    explicit TouchUI2DPressedState(TouchUI2DRaycaster& owner);

    void Update() override;
    void Dispose() override;

protected:
    // `arg` holds the pressed Touch2dCollider*; throws std::invalid_argument otherwise.
    void OnEnter(TouchUI2DState* prevState, const std::any& arg) override;

private:
    void HoldCheck(Touch2dCollider& pressed, const TouchHit& hit, bool inside);
    void DragCheck(Touch2dCollider& pressed, const TouchHit& hit);
    void ExitCheck(const TouchHit& hit);
    void EnterCheck(const TouchHit& hit);
    void OnForgetRequest(Touch2dCollider* collider);
    void Release(Touch2dCollider* pressed);

    Platform::ObjectRef<Platform::Camera> _camera2d;
    Platform::ObjectRef<Touch2dCollider> _stateFirstCollider;
    Platform::ObjectRef<Touch2dCollider> _lastTouched;
    std::optional<Platform::Vector2> _lastScreenPosition;
    Platform::Vector2 _firstColliderScreenCenter{0.0f};
    bool _wereOutOfDeadZone = false;
    Platform::Subscription _forgetSubscription;
};

}  // namespace Game::UI::TouchUI2D::Raycaster
