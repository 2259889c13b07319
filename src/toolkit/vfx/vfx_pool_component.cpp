/*
 * Runs a pooled effect as a series of numbered uses. Both Play overloads end in StartUse, which
 * raises _usingCount and puts the number into the returned stopper; Stop and StopGently act only
 * on a matching number and raise it again. LateUpdate moves the effect with its target and counts
 * down a gentle stop. ReturnToPool only sends a signal and changes no state; the clean-up happens
 * in OnDespawned.
 */
#include "toolkit/vfx/vfx_pool_component.h"

#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/scene_object.h"

namespace Common::Vfx {
namespace {

constexpr float MIN_DIRECTION_LENGTH = 1e-5f;

// The rotation whose forward (+Z) axis is `forward`, with world up as near its up axis as possible;
// nullopt for a zero direction.
std::optional<Platform::Quaternion> LookRotation(const Platform::Vector3& forward) {
    const float length = glm::length(forward);
    // Negating the comparison also refuses a NaN length, which a plain less-than test would let
    // through.
    if (!(length > MIN_DIRECTION_LENGTH)) {
        return std::nullopt;
    }
    const Platform::Vector3 direction = forward / length;
    Platform::Vector3 up{0.0f, 1.0f, 0.0f};
    // Looking straight up or down leaves world up no side to point to; the world's back serves.
    if (glm::length(glm::cross(direction, up)) < MIN_DIRECTION_LENGTH) {
        up = Platform::Vector3{0.0f, 0.0f, -1.0f};
    }
    return glm::quatLookAtLH(direction, up);
}

}  // namespace

VfxStopper VfxPoolComponent::Play(const Platform::Vector3& position, bool loop,
                                  Platform::Transform* followTransform) {
    if (followTransform == nullptr) {
        return Play(position, loop, std::unique_ptr<Game::IPlaceable>());
    }
    // The wrapper outlives the use and is pointed at the new transform on later plays.
    if (_transformWrapper) {
        _transformWrapper->SetTransform(followTransform);
    } else {
        _transformWrapper = std::make_unique<Game::TransformPlaceableWrapper>(followTransform);
    }
    // _followTarget may still point at the object destroyed here, so nothing may read it before
    // StartUse replaces it.
    _ownedTarget.reset();
    return StartUse(position, loop, _transformWrapper.get());
}

VfxStopper VfxPoolComponent::Play(const Platform::Vector3& position, bool loop,
                                  std::unique_ptr<Game::IPlaceable> followTarget) {
    _ownedTarget = std::move(followTarget);
    return StartUse(position, loop, _ownedTarget.get());
}

VfxStopper VfxPoolComponent::StartUse(const Platform::Vector3& position, bool loop,
                                      const Game::IPlaceable* followTarget) {
    // From count 4, a play makes it 5 and returns a stopper holding 5; stopping makes it 6, so a
    // second stop with 5 does nothing.
    ++_usingCount;
    _followTarget = followTarget;
    // A gentle stop left over from the previous use must not count down against this one.
    _pendingReturn.reset();
    GetSceneObject().SetActive(true);
    GetTransform().SetPosition(position);
    SetLoopStatus(loop);
    if (_followTarget != nullptr) {
        // With the effect at x = 3 and the target at x = 1 the offset is 2; when the target moves
        // to 4, Follow puts the effect at 6. The offset does not turn with the target.
        _relativePosition = position - _followTarget->Position();
    }
    OnPlay();
    return VfxStopper(this, _usingCount);
}

void VfxPoolComponent::Stop(std::uint32_t usingCount) {
    if (usingCount != _usingCount) {
        return;
    }
    // Raised before OnStop, so a stopper of this use called from inside it is already out of date.
    ++_usingCount;
    OnStop();
    ReturnToPool();
}

void VfxPoolComponent::StopGently(float delayTime, std::uint32_t usingCount) {
    if (usingCount != _usingCount) {
        return;
    }
    ++_usingCount;
    // Armed before the particles are told: with nothing alive they return the effect at once, and the
    // parking clears the pending return again.
    _pendingReturn = PendingReturn{delayTime, _usingCount};
    OnStopGently(delayTime);
}

void VfxPoolComponent::LateUpdate(float deltaTime) {
    if (_followTarget != nullptr) {
        Follow();
    }
    if (!_pendingReturn) {
        return;
    }
    // A delay of 0.5 with frames of 0.2 leaves 0.3, 0.1 and then -0.1, so the third frame returns
    // the effect.
    _pendingReturn->remaining -= deltaTime;
    if (_pendingReturn->remaining > 0.0f) {
        return;
    }
    // Copied and cleared before the signal goes out, since its handlers may park the effect or
    // start another use.
    const PendingReturn due = *_pendingReturn;
    _pendingReturn.reset();
    if (!_inPool && due.usingCount == _usingCount) {
        ReturnToPool();
    }
}

void VfxPoolComponent::Follow() {
    Platform::Transform& transform = GetTransform();
    transform.SetPosition(_followTarget->Position() + _relativePosition);
    // A target without a usable forward direction leaves the last rotation in place.
    if (std::optional<Platform::Quaternion> rotation = LookRotation(_followTarget->Forward())) {
        transform.SetRotation(*rotation);
    }
}

void VfxPoolComponent::SetParent(Platform::Transform* parent) {
    GetSceneObject().SetParent(parent != nullptr ? &parent->GetSceneObject() : nullptr);
}

void VfxPoolComponent::ReturnToPool() {
    Tarnel::Pools::IPoolReady* self = this;
    _returnToPoolSignal.OnNext(self);
}

void VfxPoolComponent::OnDespawned() {
    _followTarget = nullptr;
    _ownedTarget.reset();
    _pendingReturn.reset();
    GetSceneObject().SetActive(false);
    _inPool = true;
}

}  // namespace Common::Vfx
