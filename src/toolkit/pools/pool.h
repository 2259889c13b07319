#pragma once

#include <functional>

#include "platform/reactive/observable.h"

namespace Tarnel::Pools {

// A pool of reusable components of one kind.
template <class TComponent>
class IPool {
public:
    virtual ~IPool() = default;

    // Emits the pool once, when it becomes ready; its subscribers are dropped afterwards, so a
    // subscription made after that never fires.
    virtual const Platform::IObservable<IPool*>& OnReady() const = 0;
    virtual bool IsReady() const = 0;
    // A parked or new instance, handed out; nullptr while the pool is not ready.
    virtual TComponent* GetObject() = 0;
    // Calls `onObjectAvailable` with GetObject() at once when ready, else as soon as the pool is.
    virtual void GetObjectAsync(std::function<void(TComponent*)> onObjectAvailable) = 0;
};

}  // namespace Tarnel::Pools
