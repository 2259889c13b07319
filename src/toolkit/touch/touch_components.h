#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Game::UI::TouchUI2D {

// Registers the touchable 2D collider for scene files, with its properties (all optional):
//   Touch2dCollider  deadZoneRatio (a fraction of the collider's half size on screen), enabled
// Throws std::logic_error when the name is already registered.
void RegisterTouchComponents(Platform::ComponentRegistry& registry);

}  // namespace Game::UI::TouchUI2D
