#pragma once

#include "platform/scene/object_ref.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/clipper.h"
#include "platform/ui/event_handlers.h"

namespace Platform {

// What happens when the content is pulled past its ends.
enum class ScrollMovementType {
    // No limits.
    Unrestricted,
    // It follows with growing resistance and springs back when released.
    Elastic,
    // It stops at the ends.
    Clamped,
};

// A vertical scroll view: dragging moves its content up and down inside the viewport, a released
// drag keeps moving with inertia, and the ends are elastic or clamped. The view clips its subtree to the
// viewport's rectangle. Content shorter than the viewport rests at the top.
// Drags may start on the view itself or be forwarded to it by a child (ExecuteEvents); a forwarded
// pointer-down stops its motion. Positions and velocities are in the content parent's units, +Y moving
// the content up (towards its end).
class ScrollRect : public CopyableComponent<ScrollRect>,
                   public IClipper,
                   public IPointerDownHandler,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    static constexpr float DEFAULT_ELASTICITY = 0.1f;
    static constexpr float DEFAULT_DECELERATION_RATE = 0.135f;
    static constexpr float DEFAULT_SCROLL_SENSITIVITY = 40.0f;
    // Speeds below this (units per second) count as stopped.
    static constexpr float STOP_SPEED = 1.0f;
    // An elastic end closer than this (units) to its rest snaps there.
    static constexpr float SETTLE_DISTANCE = 0.01f;

    ScrollRect() = default;
    // A copy keeps the settings, not the motion.
    ScrollRect(const ScrollRect& other);

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The rectangle the content scrolls in: the one set, or the view's own.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    ScrollMovementType MovementType() const { return _movementType; }
    void SetMovementType(ScrollMovementType type) { _movementType = type; }
    // Seconds an elastic end takes to spring back (roughly). Throws std::invalid_argument if negative.
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds);
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    // Fraction of the speed kept after one second of free motion, 0..1 (clamped).
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate);
    // Units moved per unit of wheel delta.
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) { _scrollSensitivity = sensitivity; }

    float Velocity() const { return _velocity; }
    void SetVelocity(float velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = 0.0f; }
    bool IsDragging() const { return _dragging; }

    // 1 with the content's top at the viewport's top, 0 with its bottom at the viewport's bottom;
    // 1 for content that fits. Setting it moves the content there at once.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);

    Rect ClipRect() const override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDisable() override;
    // Inertia, the spring back of elastic ends and the velocity measured during a drag.
    void LateUpdate(float deltaTime) override;

private:
    struct Extents {
        float viewMin = 0.0f;
        float viewMax = 0.0f;
        float contentMin = 0.0f;
        float contentMax = 0.0f;
    };
    // Both rectangles in the viewport's local y, and the viewport units per content-parent unit.
    bool Measure(Extents& extents, float& viewportPerContent) const;
    // How far (viewport units) the content must move back to rest inside its limits after moving by
    // `delta` viewport units.
    static float Offset(const Extents& extents, float delta);
    float PointerY(const PointerEventData& eventData) const;
    float ContentY() const;
    void SetContentY(float y);

    ObjectRef<RectTransform> _content;
    ObjectRef<RectTransform> _viewport;
    ScrollMovementType _movementType = ScrollMovementType::Elastic;
    float _elasticity = DEFAULT_ELASTICITY;
    bool _inertia = true;
    float _decelerationRate = DEFAULT_DECELERATION_RATE;
    float _scrollSensitivity = DEFAULT_SCROLL_SENSITIVITY;

    float _velocity = 0.0f;
    bool _dragging = false;
    float _pointerStartY = 0.0f;
    float _contentStartY = 0.0f;
    float _previousContentY = 0.0f;
};

}  // namespace Platform
