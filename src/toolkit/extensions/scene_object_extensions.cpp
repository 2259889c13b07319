#include "toolkit/extensions/scene_object_extensions.h"

#include <vector>

#include "platform/render/renderer.h"

namespace Tarnel::Extensions {

Platform::Bounds SceneObjectExtensions::CalcTotalRendererWorldBounds(const Platform::SceneObject& object,
                                                                     bool includeInactiveRenderers) {
    std::vector<Platform::IRenderer*> renderers =
        object.GetComponentsInChildren<Platform::IRenderer>(includeInactiveRenderers);
    if (renderers.empty()) {
        return Platform::Bounds(object.GetTransform().Position(), Platform::Vector3{0.0f});
    }
    Platform::Bounds total = renderers.front()->WorldBounds();
    for (std::size_t i = 1; i < renderers.size(); ++i) {
        total.Encapsulate(renderers[i]->WorldBounds());
    }
    return total;
}

void SceneObjectExtensions::SetLayerRecursively(Platform::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SetLayerRecursively(object.ChildAt(i), layer);
    }
}

}  // namespace Tarnel::Extensions
