#pragma once

#include <optional>

#include "platform/math/vector.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace Tarnel::Pools {

// The placement rule the pool sources share.
class ObjectCopier {
public:
    ObjectCopier() = delete;

    // Copies `original` as the last child of `parent`, or as a root of `scene` without one, and puts
    // the copy at `position` and `rotation` (world): each defaults to the parent's, else to the origin
    // and the identity.
    static Platform::SceneObject& Copy(const Platform::SceneObject& original,
                                       std::optional<Platform::Vector3> position,
                                       std::optional<Platform::Quaternion> rotation,
                                       Platform::Transform* parent, Platform::Scene& scene);
};

}  // namespace Tarnel::Pools
