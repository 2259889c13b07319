/*
 * Computes a graphic's drawn colour, finds its canvas and tests world points against its box, all
 * from current state on each call, so a changed tint, parent or margin needs no cache reset.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/rect_transform.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"

namespace Platform {

Color Graphic::DrawColor(float inheritedAlpha) const {
    return Color{_color.r * _stateTint.r, _color.g * _stateTint.g, _color.b * _stateTint.b,
                 _color.a * _stateTint.a * inheritedAlpha};
}

RectTransform* Graphic::GetRectTransform() const {
    return GetSceneObject().GetRectTransform();
}

Canvas* Graphic::GetCanvas() const {
    // Only the topmost ancestor is asked, so a canvas on an object in between is not found.
    const SceneObject* root = &GetSceneObject();
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    return root->GetComponent<Canvas>();
}

bool Graphic::IsRaycastHit(const Vector2& worldPoint, const Rect& worldRect) const {
    const RectTransform* transform = GetRectTransform();
    if (transform == nullptr) {
        return false;
    }
    if (_hitMargin == RectOffset{}) {
        return worldRect.Contains(worldPoint);
    }
    // The margin is in local units and the box in world units: a 100-wide rectangle spanning 200
    // in the world turns a left margin of 10 into 20. A side without size uses scale 1, which
    // avoids dividing by zero.
    const Rect local = transform->GetRect();
    const float scaleX = local.width > 0.0f ? worldRect.width / local.width : 1.0f;
    const float scaleY = local.height > 0.0f ? worldRect.height / local.height : 1.0f;
    const Rect grown{worldRect.x - _hitMargin.left * scaleX, worldRect.y - _hitMargin.bottom * scaleY,
                     worldRect.width + (_hitMargin.left + _hitMargin.right) * scaleX,
                     worldRect.height + (_hitMargin.top + _hitMargin.bottom) * scaleY};
    return grown.Contains(worldPoint);
}

}  // namespace Platform
