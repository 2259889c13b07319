/*
 * Walks a scene object's tree, either to merge the world bounds of its renderers or colliders into
 * one box or to set a layer on each object. The two bounds methods differ only in the component
 * type they pass to the shared template, so a change to the merging or to the empty case reaches
 * both.
 */
#include "toolkit/extensions/scene_object_extensions.h"

#include <vector>

#include "platform/physics/collider.h"
#include "platform/render/renderer.h"

namespace Tarnel::Extensions {
namespace {

// The box around the world bounds of every T in the tree, grown from the first one's box.
template <class T>
Platform::Bounds TotalWorldBounds(const Platform::SceneObject& object, bool includeInactive) {
    std::vector<T*> parts = object.GetComponentsInChildren<T>(includeInactive);
    if (parts.empty()) {
        return Platform::Bounds(object.GetTransform().Position(), Platform::Vector3{0.0f});
    }
    // Starting from the first part's box rather than an empty one keeps the world origin out of
    // the result: boxes spanning x 5 to 6 and 8 to 9 give 5 to 9, not 0 to 9.
    Platform::Bounds total = parts.front()->WorldBounds();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        total.Encapsulate(parts[i]->WorldBounds());
    }
    return total;
}

}  // namespace

Platform::Bounds SceneObjectExtensions::CalcTotalRendererWorldBounds(const Platform::SceneObject& object,
                                                                     bool includeInactiveRenderers) {
    return TotalWorldBounds<Platform::IRenderer>(object, includeInactiveRenderers);
}

Platform::Bounds SceneObjectExtensions::CalcTotalColliderWorldBounds(const Platform::SceneObject& object,
                                                                     bool includeInactiveRenderers) {
    return TotalWorldBounds<Platform::Collider>(object, includeInactiveRenderers);
}

void SceneObjectExtensions::SetLayerRecursively(Platform::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        SetLayerRecursively(object.ChildAt(i), layer);
    }
}

}  // namespace Tarnel::Extensions
