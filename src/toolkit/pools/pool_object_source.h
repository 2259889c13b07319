#pragma once

#include <optional>

#include "platform/math/vector.h"
#include "platform/reactive/disposable.h"
#include "platform/reactive/observable.h"
#include "platform/reactive/unit.h"
#include "platform/scene/transform.h"

namespace Tarnel::Pools {

// Where a pool's new instances come from. A source may need time to get ready (an asset loading).
template <class TComponent>
class IPoolObjectSource : public Platform::IDisposable {
public:
    // A new copy of the template under `parent`, at `position` and `rotation` (world), each of which
    // defaults to the parent's, else to the origin and the identity; nullptr if no copy can be made.
    virtual TComponent* GetNewInstance(std::optional<Platform::Vector3> position,
                                       std::optional<Platform::Quaternion> rotation,
                                       Platform::Transform* parent) = 0;
    // Whether GetNewInstance can be called.
    virtual bool IsReady() const = 0;
    // Emits once, when the source becomes ready.
    virtual const Platform::IObservable<Platform::Unit>& OnReady() const = 0;
};

}  // namespace Tarnel::Pools
