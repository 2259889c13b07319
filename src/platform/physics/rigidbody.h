#pragma once

#include "platform/scene/component.h"

namespace Platform {

// Makes its object one body: the colliders on the object and below it (down to the next rigid body)
// belong to it, and lookups that start from a collider start from the body's object. The game
// simulates no dynamics, so the body carries no mass or velocity.
class Rigidbody : public CopyableComponent<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other) = default;
};

}  // namespace Platform
