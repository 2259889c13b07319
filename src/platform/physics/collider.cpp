/*
 * Resolves a collider's rigid body by a fresh hierarchy search per call; nothing is cached.
 */
#include "platform/physics/collider.h"

#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace Platform {

Rigidbody* Collider::AttachedRigidbody() const {
    return GetComponentInParent<Rigidbody>(true);
}

}  // namespace Platform
