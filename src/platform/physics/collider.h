#pragma once

#include "platform/math/bounds.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace Platform {

class Rigidbody;

// A solid shape in world space that follows its object's transform; `Center` is in the object's local
// space. Colliders answer closest-point and bounds questions; they belong to the rigid body on their
// object or nearest above it, if there is one.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other) : Component(other), _center(other._center) {}

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center) { _center = center; }

    // The point of the shape nearest to `point`: the point itself when it lies inside or on the surface.
    virtual Vector3 ClosestPoint(const Vector3& point) const = 0;
    // The smallest axis-aligned world box around the shape.
    virtual Bounds WorldBounds() const = 0;
    // The body the collider belongs to: the rigid body on its object or on the nearest ancestor
    // (active or not); nullptr if there is none.
    Rigidbody* AttachedRigidbody() const;

private:
    Vector3 _center{0.0f};
};

}  // namespace Platform
