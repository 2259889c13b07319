#pragma once

#include "platform/reactive/observable.h"
#include "platform/scene/transform.h"

namespace Tarnel::Pools {

// What a pooled component offers its pool: it asks to be taken back through a signal, and the pool
// tells it when it is handed out and when it is parked.
class IPoolReady {
public:
    virtual ~IPoolReady() = default;

    // Emits the component itself when it asks to go back to its pool.
    virtual const Platform::IObservable<IPoolReady*>& ReturnToPoolSignal() const = 0;
    // True while the component is parked in its pool.
    virtual bool InPool() const = 0;
    // Re-parents the component's object (nullptr: to the top of its scene).
    virtual void SetParent(Platform::Transform* parent) = 0;
    // Asks to be taken back: raises ReturnToPoolSignal.
    virtual void ReturnToPool() = 0;
    // Called by the pool when it takes the component back.
    virtual void OnDespawned() = 0;
    // Called by the pool when it hands the component out.
    virtual void OnSpawned() = 0;
};

}  // namespace Tarnel::Pools
