#pragma once

#include "platform/physics/collider.h"

namespace Platform {

// A ball around the centre. Its world radius is `Radius` times the largest of the object's world
// scales, so it stays round under any scale.
class SphereCollider : public CopyableComponent<SphereCollider, Collider> {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider& other) = default;

    float Radius() const { return _radius; }
    // Throws std::invalid_argument for a negative radius.
    void SetRadius(float radius);

    Vector3 WorldCenter() const;
    float WorldRadius() const;

    Vector3 ClosestPoint(const Vector3& point) const override;
    Bounds WorldBounds() const override;

private:
    float _radius = 0.5f;
};

}  // namespace Platform
