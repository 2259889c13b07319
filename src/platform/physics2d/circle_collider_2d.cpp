/*
 * Places a disc in the world and tests points against it. The centre passes through the full
 * transform and then loses its z, whereas the radius takes only the scale, so rotation can move an
 * offset centre but does not change the outline.
 */
#include "platform/physics2d/circle_collider_2d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/scene/transform.h"

namespace Platform {

void CircleCollider2D::SetRadius(float radius) {
    // The negated form also turns NaN away.
    if (!(radius >= 0.0f)) {
        throw std::invalid_argument("CircleCollider2D::SetRadius: the radius must not be negative");
    }
    _radius = radius;
}

Vector2 CircleCollider2D::WorldCenter() const {
    const Vector3 centre = GetTransform().TransformPoint(Vector3{Offset(), 0.0f});
    return Vector2{centre.x, centre.y};
}

float CircleCollider2D::WorldRadius() const {
    const Vector3 scale = GetTransform().LossyScale();
    // The z scale has no say: radius 0.5 under scale (2, -3, 9) gives 1.5.
    return _radius * std::max(std::abs(scale.x), std::abs(scale.y));
}

bool CircleCollider2D::OverlapPoint(const Vector2& worldPoint) const {
    const Vector2 offset = worldPoint - WorldCenter();
    const float radius = WorldRadius();
    // Comparing squares spares a square root and is valid because neither length is negative.
    return glm::dot(offset, offset) <= radius * radius;
}

Bounds CircleCollider2D::WorldBounds() const {
    const float radius = WorldRadius();
    Bounds bounds;
    bounds.center = Vector3{WorldCenter(), GetTransform().Position().z};
    bounds.extents = Vector3{radius, radius, 0.0f};
    return bounds;
}

}  // namespace Platform
