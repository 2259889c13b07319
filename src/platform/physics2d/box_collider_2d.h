#pragma once

#include "platform/physics2d/collider_2d.h"

namespace Platform {

// A rectangle of the object's local x/y plane: `Size` wide and high around the offset, turned and
// scaled with the object.
class BoxCollider2D : public CopyableComponent<BoxCollider2D, Collider2D> {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& other) = default;

    const Vector2& Size() const { return _size; }
    // Throws std::invalid_argument for a negative width or height.
    void SetSize(const Vector2& size);

    bool OverlapPoint(const Vector2& worldPoint) const override;
    Bounds WorldBounds() const override;

private:
    Vector2 _size{1.0f, 1.0f};
};

}  // namespace Platform
