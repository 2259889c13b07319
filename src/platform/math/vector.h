#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Platform {

// The engine's vectors are glm's: 32-bit float components, +Y up in world space.
// glm leaves a default-constructed vector uninitialised, so always write `Vector3 v{0.0f}` or give values.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector2Int = glm::ivec2;

}  // namespace Platform
