#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/math/vector.h"
#include "platform/reactive/subject.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "toolkit/pools/pool_ready.h"
#include "toolkit/spatial/placeable.h"
#include "toolkit/spatial/transform_placeable_wrapper.h"
#include "toolkit/vfx/vfx_stopper.h"

namespace Common::Vfx {

// Base of a poolable visual effect: it is played at a position, optionally follows a moving target
// (keeping the offset it had when it started, facing the target's forward direction), and is stopped
// at once or gently through the stopper its play returned. Every play and every stop starts a new use,
// so a stopper acts at most once and only on its own use.
//
// A gentle stop returns the effect when its particles are gone or when the delay ends, whichever comes
// first. The delayed return belongs to the use that was stopped: if the effect went back early and was
// handed out and played again before the delay ended, the delay ends without touching the new use.
class VfxPoolComponent : public Platform::Component, public Tarnel::Pools::IPoolReady {
public:
    VfxPoolComponent() = default;
    // A copy starts unused, out of any pool and following nothing.
    VfxPoolComponent(const VfxPoolComponent& other) : Component(other) {}

    // Activates the effect at `position` and plays it, looping or once. With a transform it follows it;
    // once the transform is destroyed it stays where the transform was last seen.
    VfxStopper Play(const Platform::Vector3& position, bool loop, Platform::Transform* followTransform);
    // The same following `followTarget`, which the effect keeps until it is parked; nullptr follows
    // nothing.
    VfxStopper Play(const Platform::Vector3& position, bool loop,
                    std::unique_ptr<Game::IPlaceable> followTarget = nullptr);
    // Both act only when `usingCount` is the current use's. Stop ends the effect and returns it now;
    // StopGently ends its emission and returns it when its particles are gone or after `delayTime`
    // seconds of game time.
    void Stop(std::uint32_t usingCount);
    void StopGently(float delayTime, std::uint32_t usingCount);

    // The current use; it advances on every play and every stop.
    std::uint32_t UsingCount() const { return _usingCount; }
    // The target followed now, or nullptr.
    const Game::IPlaceable* FollowTarget() const { return _followTarget; }

    // --- IPoolReady ----------------------------------------------------------------------------------

    const Platform::IObservable<Tarnel::Pools::IPoolReady*>& ReturnToPoolSignal() const override {
        return _returnToPoolSignal;
    }
    bool InPool() const override { return _inPool; }
    void SetParent(Platform::Transform* parent) override;
    void ReturnToPool() override;
    // Forgets the target and any pending gentle return, deactivates the object and parks it.
    void OnDespawned() override;
    void OnSpawned() override { _inPool = false; }

protected:
    // Sets the loop flag of everything the effect plays.
    virtual void SetLoopStatus(bool loop) = 0;
    virtual void OnPlay() = 0;
    // Ends the effect at once, without leftovers.
    virtual void OnStop() = 0;
    // Ends emission and lets what is alive finish; the base returns the effect after `delayTime`.
    virtual void OnStopGently(float delayTime) = 0;

    // Follows the target and counts down a gentle stop's delay.
    void LateUpdate(float deltaTime) override;

private:
    struct PendingReturn {
        float remaining = 0.0f;
        std::uint32_t usingCount = 0;
    };

    VfxStopper StartUse(const Platform::Vector3& position, bool loop, const Game::IPlaceable* followTarget);
    void Follow();

    Platform::Subject<Tarnel::Pools::IPoolReady*> _returnToPoolSignal;
    bool _inPool = false;
    std::uint32_t _usingCount = 0;
    const Game::IPlaceable* _followTarget = nullptr;
    std::unique_ptr<Game::IPlaceable> _ownedTarget;
    std::unique_ptr<Game::TransformPlaceableWrapper> _transformWrapper;
    Platform::Vector3 _relativePosition{0.0f};
    std::optional<PendingReturn> _pendingReturn;
};

}  // namespace Common::Vfx
