#pragma once

#include <cstddef>

#include "platform/math/vector.h"
#include "platform/physics2d/layer_mask.h"

namespace Platform {

class Collider2D;

// Point queries over the 2D colliders that take part in queries now (enabled, on active objects of
// loaded scenes). Colliders join when they are enabled and leave when they are disabled or destroyed.
// Game thread only.
class Physics2D {
public:
    Physics2D() = delete;

    // The first collider, in the order colliders joined, whose shape contains the world point and whose
    // object's layer the mask lets through; nullptr if there is none.
    static Collider2D* OverlapPoint(const Vector2& worldPoint, int layerMask = LayerMask::ALL_LAYERS);
    // Colliders that take part in queries now.
    static std::size_t ColliderCount();

private:
    friend class Collider2D;
    // Joining twice or leaving without having joined changes nothing.
    static void Register(Collider2D& collider);
    static void Unregister(const Collider2D& collider);
};

}  // namespace Platform
