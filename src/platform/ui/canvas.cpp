/*
 * Maps between screen pixels, canvas units and world points, and fits a root canvas's rectangle to
 * the screen. The conversions rest on ScaleFactor and ScreenSize, which first call UpdateScale; it
 * recomputes the cached scale only when the screen's version or the settings' version has moved. A
 * setter that affects the mapping must therefore raise _settingsVersion, or the old scale stays in
 * use. Refresh writes the resulting size to the root's RectTransform on waking, on enabling and on
 * each update.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/log.h"
#include "platform/core/redraw_mark.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/screen.h"

namespace Platform {

// The cached scale and its version numbers are left at their initial values, so the copy computes
// its own scale on first use.
Canvas::Canvas(const Canvas& other)
    : CopyableComponent<Canvas>(other),
      _referenceResolution(other._referenceResolution),
      _scaleMode(other._scaleMode),
      _match(other._match),
      _planeDistance(other._planeDistance),
      _sortingOrder(other._sortingOrder) {}

void Canvas::SetReferenceResolution(const Vector2& resolution) {
    // Written as negated comparisons so that NaN is refused too; UpdateScale divides by both
    // values.
    if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f)) {
        throw std::invalid_argument("Canvas::SetReferenceResolution: " + std::to_string(resolution.x) + "x" +
                                    std::to_string(resolution.y) + " is not a size; give positive values");
    }
    _referenceResolution = resolution;
    ++_settingsVersion;
    RedrawMark::Set();
}

void Canvas::SetScaleMode(CanvasScaleMode mode) {
    _scaleMode = mode;
    ++_settingsVersion;
    RedrawMark::Set();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    _match = std::clamp(match, 0.0f, 1.0f);
    ++_settingsVersion;
    RedrawMark::Set();
}

void Canvas::SetPlaneDistance(float distance) {
    _planeDistance = distance;
    ++_settingsVersion;
    RedrawMark::Set();
}

void Canvas::UpdateScale() const {
    std::uint64_t version = Screen::Version();
    // The computed version starts at 0 and the settings version at 1, so the first call never
    // returns here with the placeholder scale.
    if (version == _screenVersion && _computedSettingsVersion == _settingsVersion) {
        return;
    }
    _screenVersion = version;
    _computedSettingsVersion = _settingsVersion;
    _screenSize = Screen::Size();
    float widthRatio = static_cast<float>(_screenSize.x) / _referenceResolution.x;
    float heightRatio = static_cast<float>(_screenSize.y) / _referenceResolution.y;
    if (_scaleMode == CanvasScaleMode::Shrink) {
        _scale = std::min(widthRatio, heightRatio);
    } else {
        // Blending the logarithms keeps the blend symmetric: half-way between a 2x and a 0.5x match is 1x.
        float logScale = std::log2(widthRatio) + (std::log2(heightRatio) - std::log2(widthRatio)) * _match;
        // With ratios 1 and 4 and a match of 0.5, the logarithms 0 and 2 blend to 1, giving a
        // scale of 2; a plain average would give 2.5.
        _scale = std::exp2(logScale);
    }
}

float Canvas::ScaleFactor() const {
    UpdateScale();
    return _scale;
}

Vector2Int Canvas::ScreenSize() const {
    UpdateScale();
    return _screenSize;
}

Rect Canvas::PixelRect() const {
    Vector2Int size = ScreenSize();
    return Rect{0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
}

Rect Canvas::SafeArea() const {
    return Screen::SafeArea();
}

Vector2 Canvas::Size() const {
    // A 540x1200 screen with the default settings has ratios 0.5 and 0.625; Shrink takes 0.5, so
    // the canvas is 1080x2400 units, with the extra room in height.
    return Vector2{ScreenSize()} / ScaleFactor();
}

Vector2 Canvas::ScreenToCanvas(const Vector2& screen) const {
    return (screen - Vector2{ScreenSize()} * 0.5f) / ScaleFactor();
}

Vector2 Canvas::CanvasToScreen(const Vector2& canvas) const {
    return canvas * ScaleFactor() + Vector2{ScreenSize()} * 0.5f;
}

Vector3 Canvas::ScreenToWorld(const Vector2& screen) const {
    Vector2 canvas = ScreenToCanvas(screen);
    return Vector3{canvas.x, canvas.y, _planeDistance};
}

Vector2 Canvas::WorldToScreen(const Vector3& world) const {
    return CanvasToScreen(Vector2{world});
}

Rect Canvas::WorldToScreen(const Rect& world) const {
    float scale = ScaleFactor();
    // Only the corner gets the shift to the screen centre; width and height are lengths and are
    // just scaled.
    Vector2 min = CanvasToScreen(world.Min());
    return Rect{min.x, min.y, world.width * scale, world.height * scale};
}

bool Canvas::IsRootCanvas() const {
    return GetSceneObject().Parent() == nullptr;
}

void Canvas::Refresh() {
    SceneObject& object = GetSceneObject();
    if (object.Parent() != nullptr) {
        return;
    }
    RectTransform* rect = object.GetRectTransform();
    if (rect == nullptr) {
        if (!_warnedNoRect) {
            _warnedNoRect = true;
            Log::Warning("Canvas: '" + object.Path() +
                         "' has no rectangle transform; its tree is not laid out");
        }
        return;
    }
    // Written on each call without comparing, so changes made elsewhere to these root values last
    // only until the next Refresh.
    Vector2 size = Size();
    rect->SetAnchorMin(Vector2{0.5f});
    rect->SetAnchorMax(Vector2{0.5f});
    rect->SetPivot(Vector2{0.5f});
    rect->SetSizeDelta(size);
    rect->SetLocalPosition(Vector3{0.0f, 0.0f, _planeDistance});
    rect->SetLocalRotation(Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    rect->SetLocalScale(Vector3{1.0f});
}

void Canvas::Awake() {
    Refresh();
}

void Canvas::OnEnable() {
    Refresh();
}

void Canvas::Update(float /*deltaTime*/) {
    Refresh();
}

}  // namespace Platform
