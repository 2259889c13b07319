/*
 * Measures a point's gap to a collider from its closest point, squared to spare a square root.
 */
#include "toolkit/extensions/collider_extensions.h"

#include <glm/geometric.hpp>

namespace Game::Extensions {

float ColliderExtensions::SqrDistance(const Platform::Collider& collider, const Platform::Vector3& point) {
    const Platform::Vector3 offset = point - collider.ClosestPoint(point);
    return glm::dot(offset, offset);
}

bool ColliderExtensions::Contains(const Platform::Collider& collider, const Platform::Vector3& point) {
    // Strict, so a squared distance equal to the limit is outside.
    return SqrDistance(collider, point) < CONTAINS_SQR_DISTANCE;
}

}  // namespace Game::Extensions
