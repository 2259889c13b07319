/*
 * Answers closest-point and bounds questions for a ball in world space. Both go through
 * WorldCenter and WorldRadius, which read the transform on every call, so the results follow the
 * object without cached state.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "platform/scene/transform.h"

namespace Platform {

void SphereCollider::SetRadius(float radius) {
    // Negated so that NaN, which fails the comparison, is rejected too.
    if (!(radius >= 0.0f)) {
        throw std::invalid_argument("SphereCollider::SetRadius: the radius must not be negative");
    }
    _radius = radius;
}

Vector3 SphereCollider::WorldCenter() const {
    return GetTransform().TransformPoint(Center());
}

float SphereCollider::WorldRadius() const {
    const Vector3 scale = glm::abs(GetTransform().LossyScale());
    // Mirrored axes count by magnitude: radius 0.5 under scale (1, -3, 2) gives 1.5.
    return _radius * std::max({scale.x, scale.y, scale.z});
}

Vector3 SphereCollider::ClosestPoint(const Vector3& point) const {
    const Vector3 centre = WorldCenter();
    const float radius = WorldRadius();
    const Vector3 offset = point - centre;
    const float distance = glm::length(offset);
    // With a radius of 0 or more, distance 0 returns here and does not reach the division below.
    if (distance <= radius) {
        return point;
    }
    return centre + offset * (radius / distance);
}

Bounds SphereCollider::WorldBounds() const {
    Bounds bounds;
    bounds.center = WorldCenter();
    bounds.extents = Vector3{WorldRadius()};
    return bounds;
}

}  // namespace Platform
