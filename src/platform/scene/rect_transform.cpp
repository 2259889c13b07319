/*
 * Derives a rectangle's size, position and corners from its anchors, pivot, SizeDelta and
 * AnchoredPosition, and turns a requested size, offset or local position back into those fields.
 * Layout reads start from the parent's GetRect, which may in turn ask its own parent, until a
 * cached rectangle or a parent without one ends the walk. Vector fields are written through
 * Assign, so Changed() runs only when a value differs.
 */
#include "platform/scene/rect_transform.h"

#include <glm/common.hpp>

#include "platform/scene/scene_object.h"

namespace Platform {

void RectTransform::SetOffsetMin(const Vector2& offset) {
    // Taken before either field changes, because OffsetMin() reads both. With pivot 0.5, SizeDelta
    // 100 and position 0, moving the offset from -50 to -30 gives change 20, SizeDelta 80 and
    // position 10, so OffsetMax stays 50.
    Vector2 change = offset - OffsetMin();
    Assign(_sizeDelta, _sizeDelta - change);
    Assign(_anchoredPosition, _anchoredPosition + change * (Vector2{1.0f} - _pivot));
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
    Vector2 change = offset - OffsetMax();
    Assign(_sizeDelta, _sizeDelta + change);
    Assign(_anchoredPosition, _anchoredPosition + change * _pivot);
}

void RectTransform::SetFillParent() {
    Assign(_anchorMin, Vector2{0.0f});
    Assign(_anchorMax, Vector2{1.0f});
    Assign(_sizeDelta, Vector2{0.0f});
    Assign(_anchoredPosition, Vector2{0.0f});
}

void RectTransform::SetSize(const Vector2& size) {
    Assign(_sizeDelta, size - ParentRect().Size() * (_anchorMax - _anchorMin));
}

Vector2 RectTransform::Size() const {
    return SizeIn(ParentRect());
}

Rect RectTransform::GetRect() const {
    if (!_cache.rectValid) {
        Vector2 size = Size();
        Vector2 min = -_pivot * size;
        _cache.rect = Rect{min.x, min.y, size.x, size.y};
        _cache.rectValid = true;
    }
    return _cache.rect;
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Rect rect = GetRect();
    glm::mat4 toWorld = LocalToWorldMatrix();
    auto corner = [&](float x, float y) { return Vector3(toWorld * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {corner(rect.x, rect.y), corner(rect.x, rect.y + rect.height),
            corner(rect.x + rect.width, rect.y + rect.height), corner(rect.x + rect.width, rect.y)};
}

Rect RectTransform::WorldRect() const {
    std::array<Vector3, 4> corners = WorldCorners();
    // Starting from a real corner, not zero, keeps the world origin out of the box.
    Vector2 min{corners[0]};
    Vector2 max{corners[0]};
    for (const Vector3& corner : corners) {
        min = glm::min(min, Vector2{corner});
        max = glm::max(max, Vector2{corner});
    }
    return Rect::FromMinMax(min, max);
}

Vector3 RectTransform::LocalPosition() const {
    return LocalPositionIn(ParentRect());
}

Vector3 RectTransform::LocalPositionIn(const Rect& parentRect) const {
    Vector2 position = AnchorReference(parentRect) + _anchoredPosition;
    return {position.x, position.y, _depth};
}

void RectTransform::SetLocalPosition(const Vector3& position) {
    Assign(_anchoredPosition, Vector2{position} - AnchorReference(ParentRect()));
    if (_depth != position.z) {
        _depth = position.z;
        Changed();
    }
}

Rect RectTransform::ParentRect() const {
    const SceneObject* parent = GetSceneObject().Parent();
    const RectTransform* parentRect = parent != nullptr ? parent->GetRectTransform() : nullptr;
    // With the zero rectangle the anchors contribute nothing, so the size is just SizeDelta.
    return parentRect != nullptr ? parentRect->GetRect() : Rect{};
}

// The point inside the parent rectangle from which AnchoredPosition counts: the anchor point, or for
// spread anchors the point of the anchored span that lies under the pivot.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // On one axis, parent minimum -50, parent size 200, anchors 0.25 and 0.75 and pivot 0.5 give
    // -50 + 200 * 0.5 = 50.
    return parent.Min() + parent.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

}  // namespace Platform
