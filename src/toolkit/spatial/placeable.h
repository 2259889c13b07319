#pragma once

#include "platform/math/vector.h"

namespace Game {

// Something with a world position (a sound source, an effect's anchor).
class IPositioned {
public:
    virtual ~IPositioned() = default;
    virtual Platform::Vector3 Position() const = 0;
};

// Something that faces a world direction.
class IForwardDirection {
public:
    virtual ~IForwardDirection() = default;
    virtual Platform::Vector3 Forward() const = 0;
};

// Both a position and a facing direction.
class IPlaceable : public IPositioned, public IForwardDirection {};

}  // namespace Game
