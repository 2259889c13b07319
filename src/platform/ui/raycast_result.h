#pragma once

#include "platform/math/vector.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace Platform {

// What lies under a pointer: the topmost hit graphic and its object, or nothing. The handles read empty
// once their targets are destroyed.
struct RaycastResult {
    ObjectRef<SceneObject> object;
    ObjectRef<Graphic> graphic;
    ObjectRef<Canvas> canvas;
    Vector2 screenPosition{0.0f};
    // The hit point on the canvas plane.
    Vector3 worldPosition{0.0f};

    bool IsValid() const { return static_cast<bool>(object); }
    void Clear() { *this = RaycastResult{}; }
};

}  // namespace Platform
