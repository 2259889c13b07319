/*
 * Maps points between two cameras by going through screen coordinates. The constructor computes
 * one offset along +Z from the canvas's plane distance, and both conversions that yield a
 * user-interface world point add it. Each camera is reached through Require, so using a destroyed
 * one raises an exception instead of dereferencing an empty reference.
 */
#include "game/ui/support/camera_position_service.h"

#include <stdexcept>
#include <string>

namespace Game {
namespace {

Platform::Camera& Require(const Platform::ObjectRef<Platform::Camera>& camera, const char* which) {
    if (!camera) {
        throw std::logic_error(std::string("CameraPositionService: the ") + which +
                               " camera was destroyed; the service must not outlive its scene");
    }
    return *camera;
}

}  // namespace

// With a plane distance of 100 the offset is (0, 0, 100.01). It is added in world axes, not the
// camera's own, so it points away from the viewer only while the user-interface camera looks along
// +Z.
CameraPositionService::CameraPositionService(Platform::Camera& camera3d, Platform::Camera& camera2d,
                                             const Platform::Canvas& mainCanvas)
    : _camera2d(&camera2d),
      _camera3d(&camera3d),
      _offsetVector(Platform::Vector3{0.0f, 0.0f, 1.0f} * (mainCanvas.PlaneDistance() + CANVAS_OFFSET)) {}

Platform::Camera& CameraPositionService::Camera2d() const {
    return Require(_camera2d, "user-interface");
}

Platform::Camera& CameraPositionService::Camera3d() const {
    return Require(_camera3d, "3D");
}

Platform::Transform& CameraPositionService::Camera2dTransform() const {
    return Camera2d().GetTransform();
}

Platform::Transform& CameraPositionService::Camera3dTransform() const {
    return Camera3d().GetTransform();
}

Platform::Vector3 CameraPositionService::World3dTo2dPosition(const Platform::Vector3& worldPosition) const {
    Platform::Vector3 screen = Camera3d().WorldToScreenPoint(worldPosition);
    // The z of the screen point carries the depth from one camera to the other, so it must not be
    // cleared on the way.
    return Camera2d().ScreenToWorldPoint(screen) + _offsetVector;
}

Platform::Vector3 CameraPositionService::ScreenTo3dPosition(const Platform::Vector2& screenPosition) const {
    // Depth 0 leaves the point level with the camera, so the offset alone decides how far in front
    // it lies.
    return Camera2d().ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f}) + _offsetVector;
}

Platform::Ray CameraPositionService::GetRayFromViewPoint3d(const Platform::Vector3& viewPoint) const {
    return Camera3d().ViewportPointToRay(viewPoint);
}

Platform::Ray CameraPositionService::GetRayFromScreenPoint(const Platform::Vector3& screenPoint) const {
    return Camera3d().ScreenPointToRay(screenPoint);
}

}  // namespace Game
