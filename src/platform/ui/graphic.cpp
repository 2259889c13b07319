#include "platform/ui/graphic.h"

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
    const SceneObject* root = &GetSceneObject();
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    return root->GetComponent<Canvas>();
}

bool Graphic::IsRaycastHit(const Vector2& worldPoint, const Rect& worldRect) const {
    return GetRectTransform() != nullptr && worldRect.Contains(worldPoint);
}

}  // namespace Platform
