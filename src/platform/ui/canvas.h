#pragma once

#include <cstdint>

#include "platform/math/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/rect.h"

namespace Platform {

// How a canvas scales its reference resolution to the screen.
enum class CanvasScaleMode {
    // The whole reference area fits: scale = min(width / refWidth, height / refHeight).
    Shrink,
    // A blend in log space between matching the width (0) and matching the height (1).
    MatchWidthOrHeight,
};

// The root of a user-interface tree, on a root object with a RectTransform.
//
// Coordinates. The canvas works in reference units of a 1080x1920 portrait screen. It is scaled to the
// screen by ScaleFactor (pixels per unit) and its own rectangle spans ScreenSize / ScaleFactor units,
// so wider or taller screens get extra room around the reference area. In world space the UI camera
// sits at the origin looking along +Z with an orthographic projection whose half height is
// ScreenSize.y / (2 * ScaleFactor); the canvas plane lies at z = PlaneDistance; one world unit is one
// reference unit and world (0, 0) is the screen centre. A screen pixel s therefore maps to world
// ((s.x - W/2) / scale, (s.y - H/2) / scale, PlaneDistance), and a UI object's world position is where
// it is drawn. Screen pixels have their origin at the bottom-left with +Y up, as pointer events do.
//
// A canvas on an object that has a parent is part of the enclosing canvas and does no layout of its own.
class Canvas : public CopyableComponent<Canvas> {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;
    static constexpr float DEFAULT_PLANE_DISTANCE = 100.0f;

    Canvas() = default;
    Canvas(const Canvas& other);

    Vector2 ReferenceResolution() const { return _referenceResolution; }
    // Throws std::invalid_argument for a non-positive width or height.
    void SetReferenceResolution(const Vector2& resolution);
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode);
    // 0 matches the width, 1 the height (MatchWidthOrHeight only); clamped to 0..1.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    // Distance of the canvas plane in front of the UI camera, in world units.
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance);
    // Canvases draw in ascending order (and the later one is on top); equal orders keep scene order.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // --- Screen mapping (always for the current Screen) ---------------------------------------------

    // Pixels per reference unit.
    float ScaleFactor() const;
    Vector2Int ScreenSize() const;
    // The screen in pixels: (0, 0, W, H).
    Rect PixelRect() const;
    // The screen's safe area in pixels (the whole screen unless the window reported one).
    Rect SafeArea() const;
    // The canvas's own size in reference units: ScreenSize / ScaleFactor.
    Vector2 Size() const;

    // Screen pixels to canvas units with the origin at the screen centre (world x and y), and back.
    Vector2 ScreenToCanvas(const Vector2& screen) const;
    Vector2 CanvasToScreen(const Vector2& canvas) const;
    // A screen pixel to the world point on the canvas plane, and a world point to its pixel (its depth
    // does not matter to an orthographic camera).
    Vector3 ScreenToWorld(const Vector2& screen) const;
    Vector2 WorldToScreen(const Vector3& world) const;
    // A world-space x/y box to pixels.
    Rect WorldToScreen(const Rect& world) const;

    // Whether this canvas lays out its own tree (it sits on a root object).
    bool IsRootCanvas() const;
    // Fits the root object's rectangle to the current screen: centred at (0, 0, PlaneDistance), unscaled,
    // Size() large. The renderer and the event system call it every frame; it is cheap when nothing
    // changed. Does nothing for a canvas that is not a root canvas. It also runs in the
    // canvas's own Update.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    // Roots come first in their scene's update walk, so the tree below sees the current screen.
    void Update(float deltaTime) override;

private:
    void UpdateScale() const;

    Vector2 _referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    CanvasScaleMode _scaleMode = CanvasScaleMode::Shrink;
    float _match = 0.0f;
    float _planeDistance = DEFAULT_PLANE_DISTANCE;
    int _sortingOrder = 0;

    // Derived from the screen and the settings; recomputed when either changed.
    mutable std::uint64_t _screenVersion = 0;
    mutable std::uint64_t _settingsVersion = 1;
    mutable std::uint64_t _computedSettingsVersion = 0;
    mutable float _scale = 1.0f;
    mutable Vector2Int _screenSize{1, 1};
    bool _warnedNoRect = false;
};

}  // namespace Platform
