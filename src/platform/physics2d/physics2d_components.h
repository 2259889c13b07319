#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the 2D colliders for scene files, with their properties (all optional):
//   BoxCollider2D     size [w, h], offset [x, y], enabled
//   CircleCollider2D  radius, offset [x, y], enabled
// Throws std::logic_error when a name is already registered.
void RegisterPhysics2DComponents(ComponentRegistry& registry);

}  // namespace Platform
