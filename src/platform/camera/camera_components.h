#pragma once

namespace Platform {

class ComponentRegistry;

// Registers the camera for scene files, with its properties (all optional):
//   Camera   projection "perspective"|"orthographic", fieldOfView (degrees), orthographicSize,
//            nearClip, farClip, canvas (path of a canvas the camera shows: orthographic, fitted to it)
// Throws std::logic_error when the name is already registered.
void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace Platform
