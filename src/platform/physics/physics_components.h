#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the 3D colliders and the rigid body for scene files, with their properties (all optional):
//   BoxCollider     center [x, y, z], size [x, y, z], enabled
//   SphereCollider  center [x, y, z], radius, enabled
//   Rigidbody       (none)
// Throws std::logic_error when a name is already registered.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Platform
