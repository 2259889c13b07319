#include "platform/physics/box_collider.h"

#include <stdexcept>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/transform.h"

namespace Platform {
namespace {

// The box in world space as a centre, a rotation and half edges along the rotated axes. The scale is
// folded into the half edges, which keeps the box a box under non-uniform scale of an untilted parent.
struct OrientedBox {
    Vector3 center{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 half{0.0f};
};

OrientedBox WorldBox(const Transform& transform, const Vector3& center, const Vector3& size) {
    OrientedBox box;
    box.center = transform.TransformPoint(center);
    box.rotation = transform.Rotation();
    box.half = glm::abs(size * 0.5f * transform.LossyScale());
    return box;
}

}  // namespace

void BoxCollider::SetSize(const Vector3& size) {
    if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f)) {
        throw std::invalid_argument("BoxCollider::SetSize: edges must not be negative");
    }
    _size = size;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& point) const {
    const OrientedBox box = WorldBox(GetTransform(), Center(), _size);
    const Vector3 local = glm::inverse(box.rotation) * (point - box.center);
    const Vector3 clamped = glm::clamp(local, -box.half, box.half);
    if (clamped == local) {
        return point;
    }
    return box.center + box.rotation * clamped;
}

Bounds BoxCollider::WorldBounds() const {
    const OrientedBox box = WorldBox(GetTransform(), Center(), _size);
    const glm::mat3 axes = glm::mat3_cast(box.rotation);
    Vector3 extents{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        extents += glm::abs(axes[axis]) * box.half[axis];
    }
    Bounds bounds;
    bounds.center = box.center;
    bounds.extents = extents;
    return bounds;
}

}  // namespace Platform
