#pragma once

#include "platform/physics2d/collider_2d.h"

namespace Platform {

// A disc around the offset. Its world radius is `Radius` times the larger of the object's world x and
// y scales, so it stays round under any scale.
class CircleCollider2D : public CopyableComponent<CircleCollider2D, Collider2D> {
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D& other) = default;

    float Radius() const { return _radius; }
    // Throws std::invalid_argument for a negative radius.
    void SetRadius(float radius);

    // Centre and radius in world units.
    Vector2 WorldCenter() const;
    float WorldRadius() const;

    bool OverlapPoint(const Vector2& worldPoint) const override;
    Bounds WorldBounds() const override;

private:
    float _radius = 0.5f;
};

}  // namespace Platform
