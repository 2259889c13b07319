#pragma once

#include "platform/camera/camera.h"
#include "platform/math/ray.h"
#include "platform/math/vector.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"

namespace Game {

// Converts between the scene's 3D camera, the camera that renders the main canvas, and screen pixels.
// The drag handlers use it to put a dragged item under the pointer. The user-interface camera is
// expected to be orthographic and to look along world +Z; the 3D camera's projection is free.
class CameraPositionService {
public:
    // How far beyond the canvas plane converted positions lie, so dragged items draw over the canvas.
    static constexpr float CANVAS_OFFSET = 0.01f;

    // The offset is fixed now: a later change of the canvas's plane distance is not picked up. The
    // cameras must live as long as the service.
    CameraPositionService(Platform::Camera& camera3d, Platform::Camera& camera2d,
                          const Platform::Canvas& mainCanvas);

    // The transforms (position and orientation) of the two cameras. Throw std::logic_error once the
    // camera is gone.
    Platform::Transform& Camera2dTransform() const;
    Platform::Transform& Camera3dTransform() const;

    // A world point as the 3D camera shows it, placed at the same pixel and depth in front of the
    // user-interface camera, then moved by the canvas offset.
    Platform::Vector3 World3dTo2dPosition(const Platform::Vector3& worldPosition) const;
    // The world point under a pixel, just beyond the canvas plane (plane distance + 0.01 in z from the
    // user-interface camera).
    Platform::Vector3 ScreenTo3dPosition(const Platform::Vector2& screenPosition) const;
    // The 3D camera's ray through a viewport point (0 to 1 across the view).
    Platform::Ray GetRayFromViewPoint3d(const Platform::Vector3& viewPoint) const;
    // The 3D camera's ray through a screen point in pixels.
    Platform::Ray GetRayFromScreenPoint(const Platform::Vector3& screenPoint) const;

private:
    Platform::Camera& Camera2d() const;
    Platform::Camera& Camera3d() const;

    Platform::ObjectRef<Platform::Camera> _camera2d;
    Platform::ObjectRef<Platform::Camera> _camera3d;
    Platform::Vector3 _offsetVector;
};

}  // namespace Game
