#pragma once

#include "platform/physics/collider.h"

namespace Platform {

// A box of `Size` around the centre, turned and scaled with the object.
class BoxCollider : public CopyableComponent<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) = default;

    const Vector3& Size() const { return _size; }
    // Throws std::invalid_argument for a negative edge.
    void SetSize(const Vector3& size);

    Vector3 ClosestPoint(const Vector3& point) const override;
    Bounds WorldBounds() const override;

private:
    Vector3 _size{1.0f};
};

}  // namespace Platform
