#pragma once

#include "platform/scene/component.h"
#include "platform/ui/clipper.h"

namespace Platform {

// Clips the object's descendants to the object's own rectangle.
class RectMask : public CopyableComponent<RectMask>, public IClipper {
public:
    Rect ClipRect() const override;
};

}  // namespace Platform
