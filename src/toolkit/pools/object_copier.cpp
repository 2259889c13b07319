/*
 * Instantiates the original under the parent or scene first, then overwrites the copy's world
 * pose, so the pose stored in the original never shows through.
 */
#include "toolkit/pools/object_copier.h"

namespace Tarnel::Pools {

Platform::SceneObject& ObjectCopier::Copy(const Platform::SceneObject& original,
                                          std::optional<Platform::Vector3> position,
                                          std::optional<Platform::Quaternion> rotation,
                                          Platform::Transform* parent, Platform::Scene& scene) {
    Platform::SceneObject& copy = parent != nullptr
                                      ? Platform::SceneObject::Instantiate(original, parent->GetSceneObject())
                                      : Platform::SceneObject::Instantiate(original, scene);
    // Position and rotation fall back separately: given a position of (1, 2, 3), no rotation and a
    // parent, the copy stands at (1, 2, 3) turned like the parent.
    const Platform::Vector3 worldPosition =
        position ? *position : (parent != nullptr ? parent->Position() : Platform::Vector3{0.0f});
    const Platform::Quaternion worldRotation =
        rotation ? *rotation
                 : (parent != nullptr ? parent->Rotation() : Platform::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    copy.GetTransform().SetPosition(worldPosition);
    copy.GetTransform().SetRotation(worldRotation);
    return copy;
}

}  // namespace Tarnel::Pools
