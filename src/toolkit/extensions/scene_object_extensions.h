#pragma once

#include "platform/math/bounds.h"
#include "platform/scene/scene_object.h"

namespace Tarnel::Extensions {

class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;

    // The smallest box around the world bounds of every renderer (Platform::IRenderer) on the object and
    // its descendants, inactive objects' ones only if asked; a zero-size box at the object's position
    // when there is none.
    static Platform::Bounds CalcTotalRendererWorldBounds(const Platform::SceneObject& object,
                                                         bool includeInactiveRenderers);
    // The same over the 3D colliders (Platform::Collider) of the tree; the flag takes inactive objects'
    // colliders in.
    static Platform::Bounds CalcTotalColliderWorldBounds(const Platform::SceneObject& object,
                                                         bool includeInactiveRenderers);
    // Sets the layer of the object and of all its descendants, inactive ones included.
    static void SetLayerRecursively(Platform::SceneObject& object, int layer);
};

}  // namespace Tarnel::Extensions
