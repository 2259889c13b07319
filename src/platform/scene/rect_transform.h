#pragma once

#include <array>

#include "platform/scene/rect.h"
#include "platform/scene/transform.h"

namespace Platform {

// The transform of a user-interface object: a rectangle placed inside the parent's rectangle.
// Anchors are fractions of the parent rectangle (0,0 = its lower-left corner, 1,1 = its upper-right);
// the pivot is a fraction of the own rectangle and is where the local position sits. With both
// anchors equal the rectangle has the size SizeDelta; with spread anchors it stretches with the parent,
// and SizeDelta is what it adds to the anchored span. AnchoredPosition is the pivot's offset from the
// anchor point. A parent without a rectangle counts as a zero-size rectangle at its origin.
// Units are the canvas's reference pixels.
class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;
    ~RectTransform() override = default;

    const Vector2& AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& anchor) { Assign(_anchorMin, anchor); }
    const Vector2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& anchor) { Assign(_anchorMax, anchor); }
    const Vector2& Pivot() const { return _pivot; }
    void SetPivot(const Vector2& pivot) { Assign(_pivot, pivot); }
    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& sizeDelta) { Assign(_sizeDelta, sizeDelta); }
    const Vector2& AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vector2& position) { Assign(_anchoredPosition, position); }

    // Distance of the lower-left corner from the lower-left anchor, and of the upper-right corner from
    // the upper-right anchor. Setting one keeps the other corner in place.
    Vector2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
    void SetOffsetMin(const Vector2& offset);
    Vector2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (Vector2{1.0f} - _pivot); }
    void SetOffsetMax(const Vector2& offset);

    // Anchors at the parent's corners and zero offsets: the rectangle covers the parent exactly.
    void SetFillParent();
    // Makes the rectangle this size under the current anchors and parent (changes SizeDelta).
    void SetSize(const Vector2& size);

    // The rectangle in this object's local space: the pivot is the origin. Cached like the world matrix.
    Rect GetRect() const;
    Vector2 Size() const;
    // World positions of the corners: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> WorldCorners() const;
    // The world-space x/y box around the corners (for hit testing and drawing).
    Rect WorldRect() const;

    // The same layout against a parent rectangle the caller already has (a walk down a whole tree):
    // Size() is SizeIn(parent's GetRect()) and LocalPosition() is LocalPositionIn(parent's GetRect()).
    Vector2 SizeIn(const Rect& parentRect) const {
        return parentRect.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    }
    Vector3 LocalPositionIn(const Rect& parentRect) const;

    // The local position follows from the layout: the anchor point plus AnchoredPosition in x and y;
    // setting it (directly, through SetPosition or a tween) changes AnchoredPosition and the depth.
    Vector3 LocalPosition() const override;
    void SetLocalPosition(const Vector3& position) override;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<RectTransform>(*this); }

private:
    void Assign(Vector2& field, const Vector2& value) {
        if (field != value) {
            field = value;
            Changed();
        }
    }
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;

    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _sizeDelta{0.0f};
    Vector2 _anchoredPosition{0.0f};
    float _depth = 0.0f;
};

}  // namespace Platform
