#pragma once

namespace Platform {

class Component;

// What a component is to the UI walks, found once per component type: the walks visit every component
// of every object each frame, and asking the type system three questions per component each time
// would dominate the frame.
namespace UiRole {
constexpr unsigned NONE = 0;
constexpr unsigned GRAPHIC = 1;
constexpr unsigned CANVAS_GROUP = 2;
constexpr unsigned CLIPPER = 4;
}  // namespace UiRole

// The UiRole bits of the component's type. Game thread only.
unsigned UiRolesOf(const Component& component);

}  // namespace Platform
