#pragma once

#include "platform/scene/scene_object.h"

namespace Tarnel::Extensions {

class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;

    // Sets the layer of the object and of all its descendants, inactive ones included.
    static void SetLayerRecursively(Platform::SceneObject& object, int layer);
};

}  // namespace Tarnel::Extensions
