#include "toolkit/extensions/scene_object_extensions.h"

namespace Tarnel::Extensions {

void SceneObjectExtensions::SetLayerRecursively(Platform::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SetLayerRecursively(object.ChildAt(i), layer);
    }
}

}  // namespace Tarnel::Extensions
