#pragma once

#include <glm/mat4x4.hpp>

#include "platform/math/ray.h"
#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/ui/canvas.h"

namespace Platform {

enum class CameraProjection { Perspective, Orthographic };

// A camera on a scene object. It sits at its transform's world position and looks along the
// transform's forward axis (+Z of the object) with the transform's up axis (+Y) up and its right axis
// (+X) to the right of the picture. Screen points are pixels of the target the camera renders to,
// x to the right and y up from its lower-left corner, with the depth in world units along the viewing
// axis as z; viewport points are the same in fractions of the target (0 to 1). The target is the
// screen unless a fixed pixel size is set.
class Camera : public CopyableComponent<Camera> {
public:
    static constexpr float DEFAULT_FIELD_OF_VIEW = 60.0f;
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5.0f;
    static constexpr float DEFAULT_NEAR_CLIP = 0.3f;
    static constexpr float DEFAULT_FAR_CLIP = 1000.0f;
    Camera() = default;
    Camera(const Camera& other) = default;
    ~Camera() override = default;

    void RemapReferences(const CloneMap& map) override;

    CameraProjection Projection() const { return _projection; }
    void SetProjection(CameraProjection projection) { _projection = projection; }
    // Vertical field of view of the perspective projection, in degrees. Throws std::invalid_argument
    // outside (0, 180).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    // Half the height of the orthographic view in world units: the set value, or half the canvas
    // height while the camera fits a canvas. Throws std::invalid_argument unless positive.
    float OrthographicSize() const;
    void SetOrthographicSize(float halfHeight);
    // Makes this the canvas's user-interface camera: orthographic, its view exactly the canvas's
    // screen area for as long as the canvas lives (it follows resizes). nullptr ends the fitting.
    void FitCanvas(const Canvas* canvas);
    const Canvas* FittedCanvas() const { return _canvas.Get(); }
    // Depths of the clip planes along the viewing axis; the near plane is where rays start.
    float NearClipPlane() const { return _nearClip; }
    void SetNearClipPlane(float depth) { _nearClip = depth; }
    float FarClipPlane() const { return _farClip; }
    void SetFarClipPlane(float depth) { _farClip = depth; }

    // Size in pixels of the target the camera renders to: the screen's, or the fixed size set.
    float PixelWidth() const;
    float PixelHeight() const;
    // Renders to a target of this size instead of the screen (an off-screen picture). Throws
    // std::invalid_argument unless both are positive.
    void SetPixelSize(float width, float height);
    // Follows the screen's size again.
    void UseScreenSize() { _hasPixelSize = false; }
    // Width over height of the target.
    float Aspect() const { return PixelWidth() / PixelHeight(); }

    // A world point as pixels plus its depth in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    // The world point `screenPoint.z` units in front of the camera under the pixel (x, y).
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    // The same in viewport fractions.
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    // The ray through a viewport point (z is ignored), starting on the near clip plane: away from the
    // camera's position for a perspective camera, along the viewing axis for an orthographic one.
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    // The same for a screen point in pixels.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;

    // World to camera space: x right, y up, z the depth along the viewing axis.
    glm::mat4 WorldToCameraMatrix() const;

private:
    // Half the width and height of the view at `depth` in front of the camera.
    Vector2 HalfExtentsAt(float depth) const;
    Vector3 ViewportToCamera(const Vector3& viewportPoint) const;
    Vector2 PixelSize() const;

    CameraProjection _projection = CameraProjection::Perspective;
    float _fieldOfView = DEFAULT_FIELD_OF_VIEW;
    float _orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
    float _nearClip = DEFAULT_NEAR_CLIP;
    float _farClip = DEFAULT_FAR_CLIP;
    bool _hasPixelSize = false;
    float _pixelWidth = 1.0f;
    float _pixelHeight = 1.0f;
    ObjectRef<const Canvas> _canvas;
};

}  // namespace Platform
