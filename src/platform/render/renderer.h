#pragma once

#include "platform/math/bounds.h"

namespace Platform {

// A component that draws something in the world and can say where: spatial queries (the total bounds
// of an object tree) collect the components that implement it.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    // The world-space box that the drawing covers.
    virtual Bounds WorldBounds() const = 0;
};

}  // namespace Platform
