#pragma once

#include "platform/math/bounds.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"

namespace Platform {

// A flat shape in the world's x/y plane that point queries can find (see Physics2D). The shape follows
// its object's transform; its offset is in the object's local space. A collider takes part in queries
// while it is enabled on an active object of a loaded scene.
class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other) : Component(other), _offset(other._offset) {}
    ~Collider2D() override;

    // Centre of the shape relative to the object, in local units.
    const Vector2& Offset() const { return _offset; }
    void SetOffset(const Vector2& offset) { _offset = offset; }

    // Whether the world point lies on the shape (edges included).
    virtual bool OverlapPoint(const Vector2& worldPoint) const = 0;
    // The world-space box around the shape: flat (zero depth) at the object's world z.
    virtual Bounds WorldBounds() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 _offset{0.0f};
};

}  // namespace Platform
