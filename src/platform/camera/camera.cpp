/*
 * Maps points between world space, viewport fractions and target pixels, and builds picking rays.
 * A world point passes through WorldToCameraMatrix and is divided by the half extents of the view
 * at its depth; the way back multiplies by the same extents, so both directions must keep using
 * HalfExtentsAt. The pixel variants only scale the viewport ones by PixelSize, which also feeds
 * the aspect ratio. No result is cached, so each call reads the transform, canvas and target size
 * afresh.
 */
#include "platform/camera/camera.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/scene/clone_map.h"
#include "platform/scene/transform.h"
#include "platform/ui/screen.h"

namespace Platform {
namespace {

// A perspective projection divides by the depth; a point on the camera's own plane has no picture
// position, so it is treated as lying this far in front of (or behind) it instead of giving NaN.
constexpr float MIN_PROJECTED_DEPTH = 1e-6f;

}  // namespace

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated test so that NaN, which fails both comparisons, is rejected too. At 0
    // degrees the half extents would be zero, and projecting divides by them.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        throw std::invalid_argument("Camera: field of view " + std::to_string(degrees) +
                                    "; pass an angle between 0 and 180 degrees");
    }
    _fieldOfView = degrees;
}

void Camera::SetOrthographicSize(float halfHeight) {
    if (!(halfHeight > 0.0f) || !std::isfinite(halfHeight)) {
        throw std::invalid_argument("Camera: orthographic size " + std::to_string(halfHeight) +
                                    "; pass half the view height, a positive number of world units");
    }
    _orthographicSize = halfHeight;
}

// A fitted canvas overrides the stored size without changing it: a canvas 1080 units high gives
// 540, and the stored value applies again once the canvas is gone.
float Camera::OrthographicSize() const {
    if (const Canvas* canvas = _canvas.Get()) {
        return canvas->Size().y * 0.5f;
    }
    return _orthographicSize;
}

// Passing nullptr ends the fitting but leaves the projection orthographic; a caller that wants
// perspective back must set it.
void Camera::FitCanvas(const Canvas* canvas) {
    _canvas = canvas;
    if (canvas != nullptr) {
        _projection = CameraProjection::Orthographic;
    }
}

void Camera::RemapReferences(const CloneMap& map) {
    map.Remap(_canvas);
}

// A fixed size wins over a fitted canvas, and the canvas wins over the screen.
Vector2 Camera::PixelSize() const {
    if (_hasPixelSize) {
        return {_pixelWidth, _pixelHeight};
    }
    // A fitted canvas measures the same screen; asking it keeps the two in step within a frame.
    if (const Canvas* canvas = _canvas.Get()) {
        return Vector2{canvas->ScreenSize()};
    }
    return Vector2{Screen::Size()};
}

float Camera::PixelWidth() const {
    return PixelSize().x;
}

float Camera::PixelHeight() const {
    return PixelSize().y;
}

void Camera::SetPixelSize(float width, float height) {
    // Both sides must be above zero because Aspect divides by the height and the screen
    // conversions divide by both. The check comes before the assignments, so a throw leaves the
    // old size in force.
    if (!(width > 0.0f && height > 0.0f) || !std::isfinite(width) || !std::isfinite(height)) {
        throw std::invalid_argument("Camera: target of " + std::to_string(width) + "x" +
                                    std::to_string(height) + " pixels; pass the positive size of the target");
    }
    _pixelWidth = width;
    _pixelHeight = height;
    _hasPixelSize = true;
}

// Inverts the camera's pose without a general matrix inversion. This relies on the three axes
// being perpendicular and of unit length, when the inverse of the rotation is its transpose.
glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& transform = GetTransform();
    Vector3 right = transform.Right();
    Vector3 up = transform.Up();
    Vector3 forward = transform.Forward();
    Vector3 position = transform.Position();
    // Rows are the camera's axes (glm stores columns).
    glm::mat4 matrix(1.0f);
    for (int column = 0; column < 3; ++column) {
        matrix[column][0] = right[column];
        matrix[column][1] = up[column];
        matrix[column][2] = forward[column];
    }
    // The last column moves the camera's position to the origin. For a camera at (0, 0, -10)
    // looking along +Z the z entry is 10, so the world origin gets depth 10.
    matrix[3][0] = -glm::dot(right, position);
    matrix[3][1] = -glm::dot(up, position);
    matrix[3][2] = -glm::dot(forward, position);
    return matrix;
}

Vector2 Camera::HalfExtentsAt(float depth) const {
    float halfHeight = 0.0f;
    if (_projection == CameraProjection::Orthographic) {
        halfHeight = OrthographicSize();
    } else {
        // The view widens linearly with depth: 60 degrees at depth 10 gives 10 * tan(30°), about
        // 5.77. A negative depth gives negative extents, whose sign cancels when a point is
        // projected and then mapped back.
        halfHeight = depth * std::tan(glm::radians(_fieldOfView) * 0.5f);
    }
    return {halfHeight * Aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    Vector3 local = Vector3(WorldToCameraMatrix() * glm::vec4(worldPoint, 1.0f));
    float depth = local.z;
    float projectedDepth = depth;
    if (_projection == CameraProjection::Perspective && std::abs(depth) < MIN_PROJECTED_DEPTH) {
        // signbit also puts a depth of -0.0 behind the camera. The substitute serves only the
        // division; the caller still receives the true depth as z.
        projectedDepth = std::signbit(depth) ? -MIN_PROJECTED_DEPTH : MIN_PROJECTED_DEPTH;
    }
    Vector2 half = HalfExtentsAt(projectedDepth);
    // Maps -half..half to 0..1: a point halfway from the centre to the right edge gets 0.5 + 0.5 *
    // 0.5 = 0.75.
    return {0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, depth};
}

// Undoes the last step of WorldToViewportPoint: x = 0.75 becomes half of half.x. For a perspective
// camera at depth 0 the extents are zero, so every viewport point falls on the camera's position.
Vector3 Camera::ViewportToCamera(const Vector3& viewportPoint) const {
    Vector2 half = HalfExtentsAt(viewportPoint.z);
    return {(viewportPoint.x * 2.0f - 1.0f) * half.x, (viewportPoint.y * 2.0f - 1.0f) * half.y,
            viewportPoint.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    const Transform& transform = GetTransform();
    Vector3 local = ViewportToCamera(viewportPoint);
    return transform.Position() + transform.Right() * local.x + transform.Up() * local.y +
           transform.Forward() * local.z;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    Vector3 viewport = WorldToViewportPoint(worldPoint);
    Vector2 pixels = PixelSize();
    return {viewport.x * pixels.x, viewport.y * pixels.y, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    Vector2 pixels = PixelSize();
    return ViewportToWorldPoint({screenPoint.x / pixels.x, screenPoint.y / pixels.y, screenPoint.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
    const Transform& transform = GetTransform();
    if (_projection == CameraProjection::Orthographic) {
        // Orthographic rays are parallel, so the viewport point shifts the origin and leaves the
        // direction alone.
        return Ray(ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, _nearClip}), transform.Forward());
    }
    // The direction comes from the unit-depth point, so a near plane at 0 still gives one.
    Vector3 local = ViewportToCamera({viewportPoint.x, viewportPoint.y, 1.0f});
    // Forward needs no factor because local.z is 1. The direction is left unnormalised here so
    // that multiplying it by _nearClip below lands exactly on the near plane, even towards the
    // corners.
    Vector3 direction = transform.Right() * local.x + transform.Up() * local.y + transform.Forward();
    return Ray(transform.Position() + direction * _nearClip, direction);
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    Vector2 pixels = PixelSize();
    return ViewportPointToRay({screenPoint.x / pixels.x, screenPoint.y / pixels.y, 0.0f});
}

}  // namespace Platform
