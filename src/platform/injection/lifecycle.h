#pragma once

#include "platform/reactive/disposable.h"

namespace Platform {

class DiContainer;

// Run once, after every eager object of the scope exists.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// Run every frame while the scope lives, in the update phase.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

// A scene component that receives its collaborators from a container: the implementation pulls what
// its `Construct` method takes and calls it.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void InjectFrom(const DiContainer& container) = 0;
};

}  // namespace Platform
