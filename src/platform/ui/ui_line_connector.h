#pragma once

#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"

namespace Platform {

// A line drawn every frame through the centres of a list of rectangles, in list order, in the
// connector's colour. Rectangles that were destroyed are skipped. Not a raycast target by default.
class UiLineConnector : public CopyableComponent<UiLineConnector, Graphic> {
public:
    static constexpr float DEFAULT_THICKNESS = 6.0f;

    UiLineConnector();
    UiLineConnector(const UiLineConnector& other);

    // The connected rectangles (their handles read empty once destroyed).
    const std::vector<ObjectRef<RectTransform>>& Transforms() const { return _transforms; }
    void SetTransforms(const std::vector<RectTransform*>& transforms);
    // Width of the line in reference units. Throws std::invalid_argument for a negative width.
    float Thickness() const { return _thickness; }
    void SetThickness(float thickness);

    bool IsRaycastHit(const Vector2& worldPoint, const Rect& worldRect) const override;
    void Draw(UiDrawContext& context) override;
    void RemapReferences(const CloneMap& map) override;

private:
    std::vector<ObjectRef<RectTransform>> _transforms;
    float _thickness = DEFAULT_THICKNESS;
    // Reused every frame.
    std::vector<Vector2> _points;
};

}  // namespace Platform
