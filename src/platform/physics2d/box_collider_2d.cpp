/*
 * Tests points against a rectangle in its object's local x/y plane and computes its world box.
 * OverlapPoint carries the world point into local space, where the edges are parallel to the axes,
 * while WorldBounds carries the four local corners out to world space.
 */
#include "platform/physics2d/box_collider_2d.h"

#include <cmath>
#include <stdexcept>

#include "platform/scene/transform.h"

namespace Platform {

void BoxCollider2D::SetSize(const Vector2& size) {
    // Written as a negated test so that a NaN in either edge throws as well.
    if (!(size.x >= 0.0f && size.y >= 0.0f)) {
        throw std::invalid_argument("BoxCollider2D::SetSize: width and height must not be negative");
    }
    _size = size;
}

bool BoxCollider2D::OverlapPoint(const Vector2& worldPoint) const {
    const Transform& transform = GetTransform();
    // The query point sits on the collider's own plane, so a transform without tilt maps it to local z 0.
    const Vector3 local = transform.InverseTransformPoint(Vector3{worldPoint, transform.Position().z});
    // Size (2, 1) at offset (1, 0) accepts local x from 0 to 2 and local y from -0.5 to 0.5.
    const Vector2 half = _size * 0.5f;
    const Vector2 fromCentre{local.x - Offset().x, local.y - Offset().y};
    return std::abs(fromCentre.x) <= half.x && std::abs(fromCentre.y) <= half.y;
}

Bounds BoxCollider2D::WorldBounds() const {
    const Transform& transform = GetTransform();
    const Vector2 half = _size * 0.5f;
    Bounds bounds;
    bool first = true;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            const Vector3 corner =
                transform.TransformPoint(Vector3{Offset().x + sx * half.x, Offset().y + sy * half.y, 0.0f});
            if (first) {
                // Seeding the box with a real corner keeps the initial value of `bounds` out of
                // the result.
                bounds = Bounds(corner, Vector3{0.0f});
                first = false;
            } else {
                bounds.Encapsulate(corner);
            }
        }
    }
    // Corners of a tilted rectangle differ in z, so the depth they added is dropped again here.
    bounds.center.z = transform.Position().z;
    bounds.extents.z = 0.0f;
    return bounds;
}

}  // namespace Platform
