#pragma once

#include "platform/math/bounds.h"

namespace Tarnel::Extensions {

class BoundsExtensions {
public:
    BoundsExtensions() = delete;

    // The same box with its height set to 0 and its centre moved to height `yPosition`.
    static Platform::Bounds FlatWithYPosition(Platform::Bounds bounds, float yPosition) {
        bounds.center.y = yPosition;
        bounds.extents.y = 0.0f;
        return bounds;
    }
};

}  // namespace Tarnel::Extensions
